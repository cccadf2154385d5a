#pragma once
// Desktop notifications: a line for a user working in another window.

#include <string>

namespace zarvo {

class Notifier {
public:
    virtual ~Notifier() = default;
    // Sent without waiting; without a notification service nothing is shown
    // and nothing is said.
    virtual void notify(const std::string& summary) = 0;
};

} // namespace zarvo
