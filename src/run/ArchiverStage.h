#pragma once
// The archiver stage of a run: extension and numbering width, switches, the
// exclusion file, a new work folder, the archiver run, the volumes it left.

#include <filesystem>
#include <string>
#include <vector>

#include "job/JobState.h"
#include "job/PackagingJob.h"
#include "platform/ProcessRunner.h"
#include "platform/ProgramPlaces.h"
#include "run/RunView.h"
#include "run/VolumeWatch.h"

namespace zarvo {

enum class ArchiverStageEnd { Volumes, Aborted, Failure };

struct ArchiverStageResult {
    ArchiverStageEnd end = ArchiverStageEnd::Failure;
    std::filesystem::path workFolder; // empty when none was created
    std::vector<std::string> volumes; // bare names, in the archiver's order
    ExecResult exec;                  // how the archiver ran
    std::string reason;               // why, when it did not give volumes
    std::string hint;                 // what the user can do about it
};

// Runs the stage after the checks have passed. On Volumes, state.run.zipCount
// holds the number of volumes. The watch, when given, is started once the
// work folder is made and looks at the volumes while the archiver runs.
ArchiverStageResult RunArchiverStage(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                                     ProcessRunner& processes, RunView& view, const VolumeWatch& volumeWatch = {});

// The skip file, the links file and what the archiver wrote on its
// streams name the source's files: they are deleted once the stage has
// ended, whatever its end.
void RemoveArchiverWorkFiles(const ProgramPlaces& places);

// Why the job's words cannot go on the archiver's command line (a relative
// path, a double quote); empty when they can.
std::string UnsafeCommandText(const PackagingJob& job, const std::string& sourceText, const ProgramPlaces& places,
                              const std::vector<std::string>& leftOutLinks = {});

} // namespace zarvo
