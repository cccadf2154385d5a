#pragma once

#include "platform/Clock.h"

namespace zarvo {

// The system's local time.
class StdClock : public Clock {
public:
    std::tm now() override;
};

} // namespace zarvo
