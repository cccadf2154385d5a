// The one kind of failure the archiver reports: a single line for standard error.
#pragma once

#include <stdexcept>
#include <string>

namespace ace {

class AceError : public std::runtime_error {
public:
    explicit AceError(const std::string& message)
        : std::runtime_error(message)
    {
    }
};

} // namespace ace
