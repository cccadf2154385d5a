#pragma once
// The checks a run passes before anything is written to disk, in their
// fixed order. The first that fails stops the run: an attended run is taken
// to the page of the missing value (or shown the volume-count limit), an
// unattended one ends. Before the duplicate-name question, a run that
// makes zips also needs a zip folder it can write into, an extra folder
// that is not the zip folder and, with the zip comment on, a comment file
// every zip can carry.

#include <string>

#include "job/CheckLoadedJob.h"
#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

inline const char* const kDuplicateZipName = "Duplicate zip name in zip directory\nOverwrite?";
inline const char* const kTooManyVolumes =
    "Can't have more than 999 files in the set\rRaise the achive size, or choose a source with a smaller size";
inline const char* const kLimitTitle = "Zarvo error";
// Followed by the system's reason in brackets.
inline const char* const kZipFolderUnwritable = "Zip directory can't be written";
// Followed by the folder in brackets.
inline const char* const kExtraIsZipFolder = "The extra directory is the zip directory";
inline constexpr float kMaxVolumes = 999.0f;

struct RunValidation {
    enum class Result {
        Passed,
        Stopped,  // apply the outcome; the run does not go on
        Failed,   // a run-time failure: RunFailureExit with the reason
    };
    Result result = Result::Passed;
    Outcome outcome;
    std::string reason;

    bool passed() const { return result == Result::Passed; }
};

// Sets state.volumeBytes and state.threeDigitNumbers before the limit
// check. The duplicate-name question is asked through dialogs (attended
// runs only); TestDizNumbering may open the diz test copy through launcher.
RunValidation ValidateRun(const PackagingJob& job, JobState& state, const ProgramPlaces& places, Dialogs& dialogs,
                          Launcher& launcher);

// Check 9: whether any file in the zip folder has a name beginning with the
// archive name; nothing when the folder cannot be listed.
std::optional<bool> ZipNameTaken(const std::string& zipFolder, const std::string& archiveName);

// The estimated volume count, in single precision.
float EstimatedVolumes(float sourceSizeMB, int volumeSize);

} // namespace zarvo
