#pragma once
// The real ports a run needs where the window was given none, and whether
// a run is going on (a click that arrives while the zips are written must
// not start a second run inside the first).

#include <filesystem>

#include "platform/ParallelZipWriter.h"
#include "platform/PosixProcessRunner.h"
#include "platform/StdClock.h"

namespace zarvo {

struct RunResources {
    explicit RunResources(const std::filesystem::path& programDir) : processes(programDir) {}

    PosixProcessRunner processes;
    ParallelZipWriter writer;
    StdClock clock;
    bool running = false;
};

} // namespace zarvo
