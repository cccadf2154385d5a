#include "platform/StdClock.h"

namespace zarvo {

std::tm StdClock::now()
{
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local;
}

} // namespace zarvo
