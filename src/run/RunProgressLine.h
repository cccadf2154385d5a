#pragma once
// The one line an unattended run keeps redrawn on a terminal while it goes
// on: the volumes written of the estimate, the zips named, the time since
// the run began.

#include <chrono>
#include <optional>
#include <string>

namespace zarvo {

struct RunProgressCounts {
    int volumesWritten = 0;       // the volumes in the work folder, the one in writing among them
    int volumeEstimate = 0;       // 0: none
    int volumeSize = 0;           // 0: one archive, no volumes
    std::optional<int> zipsNamed; // none when the run makes no zips
};

// "0:42" under an hour, "1:02:03" from then on.
std::string ElapsedText(std::chrono::seconds elapsed);

// "volume 14 of ~208, 9 zips named, 0:42".
std::string RunProgressText(const RunProgressCounts& counts, std::chrono::seconds elapsed);

} // namespace zarvo
