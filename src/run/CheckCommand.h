#pragma once
// "--check SCRIPT": the script read as an unattended run reads it, the
// source measured, and the plan of the release printed; nothing is written
// and no one-copy socket is taken or asked.

#include <optional>
#include <string>

#include "job/PackagingJob.h"
#include "platform/Clock.h"
#include "platform/DriveInfo.h"
#include "platform/ProcessRunner.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

struct CheckAnswer {
    int status = 0;     // 0 when a run would start, 1 otherwise
    std::string output; // the plan, for standard output
    std::string reason; // the one line for standard error
};

// commandLine: the script as the command line gives it ("$" or "!" first,
// or neither: it is checked as an unattended run of it).
CheckAnswer CheckJob(const std::string& commandLine, std::optional<Archiver> archiver, const ProgramPlaces& places,
                     const ProcessRunner& processes, DriveInfo& drives, Clock& clock);

} // namespace zarvo
