#pragma once

#include "platform/Clock.h"

namespace zarvo {

// The system's local time.
class StdClock : public Clock {
public:
    std::tm now() override;
    std::chrono::steady_clock::time_point steadyNow() override { return std::chrono::steady_clock::now(); }
};

} // namespace zarvo
