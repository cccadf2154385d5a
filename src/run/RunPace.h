#pragma once
// How far a run has come, by bytes: what the archiver has written against
// the source, then the volumes in zips named against all volumes; with the
// time since it began and, once a twentieth is done, the time left at the
// pace so far.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

namespace zarvo {

struct RunBytes {
    uint64_t source = 0;   // the measured source
    uint64_t archived = 0; // the volumes in the work folder so far
    bool zips = false;     // the run wraps its volumes in zips: the zip stage counts as much as the archiver's
    uint64_t volumes = 0;  // all volumes, once the archiver is done; 0 before
    uint64_t zipped = 0;   // the volumes in zips named
};

struct RunPace {
    int percent = 0; // 0 to 100
    std::chrono::seconds elapsed{0};
    std::optional<std::chrono::seconds> left; // none before 5% is done

    bool operator==(const RunPace&) const = default;
};

// The share done in percent, below 100 until the last zip is named (the
// archiver may write more than the source holds).
int SharePercent(const RunBytes& bytes);

// The share with the time since started and, once 5% is done, the time
// left at the pace so far; times from the clock port's steady time.
RunPace PaceOfRun(const RunBytes& bytes, std::chrono::steady_clock::time_point started,
                  std::chrono::steady_clock::time_point now);

// "7%, 0:42 elapsed, 9:10 left"; without the time left when none.
std::string PaceText(const RunPace& pace);

// The title's count with the share: "14 of ~208 (7%)"; empty without a count.
std::string TitleCountText(const std::string& count, int percent);

} // namespace zarvo
