#pragma once

#include <chrono>
#include <ctime>

namespace zarvo {

class Clock {
public:
    virtual ~Clock() = default;
    // Local date and time now.
    virtual std::tm now() = 0;
    // A time that only goes forward, for how long something took.
    virtual std::chrono::steady_clock::time_point steadyNow() = 0;
};

} // namespace zarvo
