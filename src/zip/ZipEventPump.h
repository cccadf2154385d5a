#pragma once
// Status when the completion of the item changes; the window's events
// (which repaint it) at most every kPumpInterval, also across zips, the
// writer's first at once: often enough for the bar and the Abort button,
// and not once per small item or per floppy's zip.

#include <atomic>
#include <chrono>
#include <cstdint>

#include "zip/ZipWriter.h"

namespace zarvo {

class ZipEventPump {
public:
    static constexpr auto kPumpInterval = std::chrono::milliseconds(25);

    // lastPump is the writer's, kept from one zip to the next.
    ZipEventPump(const ZipEvents& events, const std::atomic<bool>& abortRequested,
                 std::chrono::steady_clock::time_point& lastPump)
        : events_(events)
        , abortRequested_(abortRequested)
        , lastPump_(lastPump)
    {
    }

    void beginItem(uint64_t size)
    {
        size_ = size;
        completion_ = -1;
    }

    // False when an abort was asked for.
    bool progress(uint64_t done);
    bool stillWanted() const { return !abortRequested_; }
    bool pump();

private:
    const ZipEvents& events_;
    const std::atomic<bool>& abortRequested_;
    uint64_t size_ = 0;
    int completion_ = -1;
    std::chrono::steady_clock::time_point& lastPump_;
};

} // namespace zarvo
