#pragma once
// The check after a script was loaded: page by page in a fixed order, the
// first finding wins; what points to nothing is emptied so the user sees it
// blank. Sets state.jobComplete.

#include "extras/DizNumbering.h"
#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Launcher.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

inline const char* const kSpacesInName = "Spaces aren't allowed in filename";
inline const char* const kPathsInName = "Paths aren't allowed in filename";

// The outcome shows the earliest page with a problem (none when the job is
// complete). In the unattended modes it shows no message, and an empty
// numbering column or line ends the program.
// files tells whether the diz test may write its copy.
Outcome CheckLoadedJob(PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher,
                       DizTestFiles files = DizTestFiles::Written);

// A skip entry after a load: one ending in "*" must find something as a
// pattern (folders included), any other must be an existing file.
bool SkipEntryExists(const std::string& entry);

// What the zip stage reads as a file: a device or a pipe counts as missing.
bool IsRegularFile(const std::string& path);
bool IsFolder(const std::string& path);

// "the diz "x" does not exist", or that it is not of the kind needed
// ("the extra "x" is not a folder").
std::string NotThereReason(const std::string& what, const std::string& path, const char* kind = "a regular file");

} // namespace zarvo
