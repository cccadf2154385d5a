#pragma once
// The real ports a run needs where the window was given none, whether a
// run is going on (a click that arrives while the zips are written must
// not start a second run inside the first), and the job it works on.

#include <filesystem>
#include <optional>

#include "platform/PosixProcessRunner.h"
#include "platform/StdClock.h"
#include "run/RunSnapshot.h"
#include "zip/ParallelZipWriter.h"

namespace zarvo {

struct RunResources {
    explicit RunResources(const std::filesystem::path& programDir)
        : processes(programDir)
    {
    }

    PosixProcessRunner processes;
    ParallelZipWriter writer;
    StdClock clock;
    bool running = false;
    // The job as it stood at the start of the run going on.
    std::optional<RunSnapshot> snapshot;
};

} // namespace zarvo
