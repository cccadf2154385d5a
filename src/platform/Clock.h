#pragma once

#include <ctime>

namespace zarvo {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time now.
    virtual std::tm now() = 0;
};

} // namespace zarvo
