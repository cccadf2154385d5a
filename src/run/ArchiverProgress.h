#pragma once
// What the progress page shows while the archiver writes: the volume being
// written (the newest file in the work folder) on the file label, the
// volumes written against the estimate on the counter, in the bar and in
// the window title, and the bytes written for the share done. The archiver
// itself reports nothing; its work folder is looked at a few times a second.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

#include "run/RunView.h"

namespace zarvo {

// "14 of ~208"; the count alone once it passes the estimate or when there
// is none (estimate 0); empty for one archive (volume size 0).
std::string ArchiverCountText(int written, int estimate, int volumeSize);

// The bar's value: volumes written against the estimate, at most 100; 0
// without an estimate.
int ArchiverCompletion(int written, int estimate);

class ArchiverProgress {
public:
    static constexpr std::chrono::milliseconds kInterval{250};

    using SteadyNow = std::function<std::chrono::steady_clock::time_point()>;

    // sourceBytes: the measured source, what the volumes' bytes are told
    // against. now: what poll reads the time from.
    ArchiverProgress(RunView& view, std::filesystem::path workFolder, std::string archiveFileName, int volumeSize,
                     int estimate, uint64_t sourceBytes, SteadyNow now = &std::chrono::steady_clock::now);

    // Looks at the work folder when the last look is kInterval old.
    void poll();
    // Looks at the work folder now and shows what it holds.
    void update();

private:
    RunView& view_;
    std::filesystem::path workFolder_;
    std::string archiveFileName_;
    int volumeSize_;
    int estimate_;
    uint64_t sourceBytes_;
    SteadyNow now_;
    std::chrono::steady_clock::time_point lastLook_{};
    std::string shownVolume_;
    int shownCount_ = -1;
};

} // namespace zarvo
