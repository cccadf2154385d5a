/*
 * Builds the progress line from the counts and time passed in, keeping no state between calls: the
 * volume part, the zip part if there is one, then the elapsed time.
 */
#include "run/RunProgressLine.h"

#include <algorithm>

#include "run/ArchiverProgress.h"

namespace zarvo {

namespace {

std::string twoDigits(long long n)
{
    return (n < 10 ? "0" : "") + std::to_string(n);
}

std::string volumesText(const RunProgressCounts& counts)
{
    // Tested first: with one archive the volume counts are not read.
    if (counts.volumeSize == 0)
        return "one archive";
    if (counts.volumesWritten == 0)
        return "no volume yet";
    return "volume " + ArchiverCountText(counts.volumesWritten, counts.volumeEstimate, counts.volumeSize);
}

std::string zipsText(int named)
{
    return std::to_string(named) + (named == 1 ? " zip named" : " zips named");
}

} // namespace

std::string ElapsedText(std::chrono::seconds elapsed)
{
    // A negative time shows as "0:00"; its remainders would otherwise be negative.
    const long long total = std::max<long long>(0, elapsed.count());
    const long long hours = total / 3600;
    // 3723 s make 62 minutes, less the full hour 2: "1:02:03".
    const long long minutes = total / 60 % 60;
    const std::string seconds = twoDigits(total % 60);
    if (hours == 0)
        return std::to_string(minutes) + ":" + seconds;
    return std::to_string(hours) + ":" + twoDigits(minutes) + ":" + seconds;
}

std::string RunProgressText(const RunProgressCounts& counts, std::chrono::seconds elapsed)
{
    std::string text = volumesText(counts);
    // Tests presence, not the number: 0 still gives "0 zips named".
    if (counts.zipsNamed)
        text += ", " + zipsText(*counts.zipsNamed);
    return text + ", " + ElapsedText(elapsed);
}

} // namespace zarvo
