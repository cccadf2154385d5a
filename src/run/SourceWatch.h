#pragma once
// A source that changes while the archiver reads it gives a set that does
// not unpack, or one that lacks files: the source is looked at as the
// archiver starts (beside it, on a thread of its own) and again after it
// ended well, before any zip is named: the two looks must agree, and
// neither may find a status changed since the start.

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "analysis/SourceFingerprint.h"
#include "analysis/SourceTreeSize.h"
#include "job/JobState.h"
#include "job/PackagingJob.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

inline constexpr const char* kSourceChanged = "the source changed while it was archived";

// What the looks leave out: what the archiver leaves out (the skip list,
// the links and mounts the measurement left out), and the run's own folders
// below the source (the work folder, the zip folder, the folder of the work
// files), which change while it runs.
WalkChoices SourceWatchChoices(const PackagingJob& job, const JobState& state, const ProgramPlaces& places,
                               const std::filesystem::path& workFolder);

class SourceWatch {
public:
    SourceWatch(std::string source, WalkChoices choices);
    ~SourceWatch();
    SourceWatch(const SourceWatch&) = delete;
    SourceWatch& operator=(const SourceWatch&) = delete;

    // Takes the first look on a thread of its own; the reason when no
    // thread can be had. What changes after changesFrom (ChangeClockNow,
    // taken before the run's own steps before the archiver) counts.
    std::optional<std::string> start(const timespec& changesFrom);
    std::optional<std::string> start() { return start(ChangeClockNow()); }

    // After the archiver: waits for the first look, takes the second
    // (whileWaiting is called meanwhile) and gives the reason when they
    // differ, naming a changed file or folder where the looks know one.
    std::optional<std::string> changeSinceStart(const std::function<void()>& whileWaiting);

    // Asks a look going on to end early; its result is then of no use.
    void requestStop() { stop_ = true; }

private:
    std::optional<TreeTotals> look(unsigned workers);
    // Waits for the look on thread_, calling whileWaiting now and then;
    // it ends as soon as the look does.
    void waitForLook(const bool& done, const std::function<void()>& whileWaiting);
    void lookEnded(bool& done);

    std::string source_;
    WalkChoices choices_;
    std::atomic<bool> stop_{false};
    std::mutex lookMutex_;
    std::condition_variable lookEnded_;
    bool firstDone_ = false; // under lookMutex_
    std::optional<TreeTotals> first_;
    std::thread thread_;
};

} // namespace zarvo
