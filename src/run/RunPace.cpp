/*
 * Works out from byte counts how far a run has come and how long it may still take, and words
 * both. One share in ten-thousandths feeds the percentage and the time left, so the two agree. It
 * stops at 9999, so 100% is never shown from here.
 */
#include "run/RunPace.h"

#include <algorithm>
#include <cmath>

#include "run/RunProgressLine.h"

namespace zarvo {

namespace {

constexpr int kPercentBeforeTimeLeft = 5;
constexpr long long kWhole = 10000; // the share is kept in ten-thousandths

// The share of the whole run in ten-thousandths, short of the end.
long long shareOf(const RunBytes& b)
{
    const long long stages = b.zips ? 2 : 1;
    long long done = 0;
    // With zips each stage is half of the run. For 400 bytes of volumes with 300 zipped this gives
    // 5000 + 3750 = 8750, or 87%.
    if (b.volumes > 0 && b.zips) {
        // The archiver is done: its half is whole, the zips named make up the rest.
        done = kWhole / 2 + static_cast<long long>(kWhole / 2.0 * static_cast<double>(std::min(b.zipped, b.volumes)) /
                                                   static_cast<double>(b.volumes));
    } else if (b.source > 0) {
        // Archiving 500 of 1000 source bytes gives 2500 with zips to follow and 5000 without.
        done = static_cast<long long>(static_cast<double>(kWhole) * static_cast<double>(b.archived) /
                                      static_cast<double>(b.source) / static_cast<double>(stages));
        // Holds the archiver's stage just short of its end, at 4999 with zips, even if archived
        // reaches or passes source.
        done = std::min(done, kWhole / stages - 1);
    }
    return std::clamp<long long>(done, 0, kWhole - 1);
}

} // namespace

int SharePercent(const RunBytes& bytes)
{
    return static_cast<int>(shareOf(bytes) / 100);
}

RunPace PaceOfRun(const RunBytes& bytes, std::chrono::steady_clock::time_point started,
                  std::chrono::steady_clock::time_point now)
{
    RunPace pace;
    pace.elapsed = std::max(std::chrono::seconds(0), std::chrono::duration_cast<std::chrono::seconds>(now - started));
    const long long share = shareOf(bytes);
    pace.percent = static_cast<int>(share / 100);
    // Early shares are too small for a steady estimate. The limit also keeps share at 500 or more,
    // so the division below never meets zero.
    if (pace.percent >= kPercentBeforeTimeLeft) {
        const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(now - started).count();
        // Assumes the rest runs at the average speed so far: 60 s for a share of 2500 leaves 60 *
        // 7500 / 2500 = 180 s.
        pace.left = std::chrono::seconds(std::llround(
            static_cast<double>(elapsed) * static_cast<double>(kWhole - share) / static_cast<double>(share) / 1000.0));
    }
    return pace;
}

std::string PaceText(const RunPace& pace)
{
    std::string text = std::to_string(pace.percent) + "%, " + ElapsedText(pace.elapsed) + " elapsed";
    if (pace.left)
        text += ", " + ElapsedText(*pace.left) + " left";
    return text;
}

std::string TitleCountText(const std::string& count, int percent)
{
    if (count.empty())
        return {};
    return count + " (" + std::to_string(percent) + "%)";
}

} // namespace zarvo
