/*
 * Reports whole percents and lets the window's events run, then answers whether to go on.
 */
#include "zip/ZipEventPump.h"

namespace zarvo {

bool ZipEventPump::progress(uint64_t done)
{
    // An empty item is complete at once, without dividing by zero.
    const int now = size_ == 0 ? 100 : static_cast<int>(done * 100 / size_);
    if (now != completion_) {
        completion_ = now;
        if (events_.status)
            events_.status(now);
    }
    return pump();
}

bool ZipEventPump::pump()
{
    const auto clock = std::chrono::steady_clock::now();
    if (lastPump_ == std::chrono::steady_clock::time_point{} || clock - lastPump_ >= kPumpInterval) {
        lastPump_ = clock;
        if (events_.pumpEvents)
            events_.pumpEvents();
    }
    // Read after the events, whose handlers may have asked to abort.
    return !abortRequested_;
}

} // namespace zarvo
