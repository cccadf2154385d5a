#pragma once
// The checks a run passes before anything is written to disk, in their
// fixed order. The first that fails stops the run: an attended run is taken
// to the page of the missing value (or shown the volume-count limit), an
// unattended one ends. Before the duplicate-name question, a run that
// makes zips also needs a zip folder it can write into, an extra folder
// that is not the zip folder, no zip name of its held there by another
// user, with the zip comment on a comment file every zip can carry, its
// diz, nfo and extra in place, and an nfo and extra files whose names no
// other file of a zip has (a volume's, the diz's) and that hold no
// backslash; every run needs an archiver that can be started, a source on
// a file system that holds files, every link that the measurement leaves
// out a name the archiver's list can hold, with ace no name holding a
// backslash, the source's, volumes' and zips' paths no longer than the
// archiver and the system take, and a work drive that no other user may
// replace names in.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "extras/DizNumbering.h"
#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/ProcessRunner.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

inline const char* const kDuplicateZipName = "Duplicate zip name in zip directory\nOverwrite?";
inline const char* const kTooManyVolumes =
    "Can't have more than 999 files in the set\rRaise the achive size, or choose a source with a smaller size";
inline const char* const kLimitTitle = "Zarvo error";
// After the file and the name it shares.
inline const char* const kItemNamesShared = "Each file in a zip needs a name of its own";
inline const char* const kBackslashInZipItem = "A name in a zip can't hold a backslash";
// Followed by the system's reason in brackets.
inline const char* const kZipFolderUnwritable = "Zip directory can't be written";
// Followed by the zip's name.
inline const char* const kZipNameOfAnotherUser = "Zip name belongs to another user: ";
// Followed by a line break and the path.
inline const char* const kDizMissing = "Diz file is missing";
inline const char* const kNfoMissing = "Nfo file is missing";
inline const char* const kExtraFileMissing = "Extra file is missing";
inline const char* const kExtraFolderMissing = "Extra directory is missing";
// Followed by a line break and the work drive.
inline const char* const kWorkDriveShared = "Work drive can be written by other users without the sticky bit";
// Followed by a line break and the link's path.
inline const char* const kLinkNameUnlistable =
    "A link that points nowhere cannot be left out: its name holds a wildcard (* or ?) or a line break";
// Followed by a line break and the reason, which names the path.
inline const char* const kPathTooLong = "Path too long";
// Followed by a line break and the source.
inline const char* const kSourceOnPseudoFileSystem =
    "The source is on a file system of the system's own (such as /proc, /sys or /dev): it holds no files to release";
// Followed by a line break and the path.
inline const char* const kAceCannotStoreBackslash =
    "The ACE format cannot store a name holding a backslash: ACE takes it for a folder separator";
// Followed by the folder in brackets.
inline const char* const kExtraIsZipFolder = "The extra directory is the zip directory";
inline constexpr float kMaxVolumes = 999.0f;

struct RunValidation {
    enum class Result {
        Passed,
        Stopped, // apply the outcome; the run does not go on
        Failed,  // a run-time failure: RunFailureExit with the reason
    };
    Result result = Result::Passed;
    Outcome outcome;
    std::string reason;
    // Stopped for the finish of this work folder's release, which the user
    // chose over making its zips again.
    std::filesystem::path folderToFinish;

    bool passed() const { return result == Result::Passed; }
};

// Check 9 found zips of the archive name in the zip folder (attended runs
// only): the run asks whether to overwrite them; a plan notes it. The
// answer stops the checks, or lets them go on (nothing).
using ZipsOfTheNameFound = std::function<std::optional<RunValidation>()>;

// The checks in their order, with check 9 left to zipsFound. Asks nothing
// itself; with LeftAlone the diz test writes and removes no copy. Sets
// state.run.threeDigitNumbers and state.session.dizTestPassed.
RunValidation CheckRun(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                       const ProcessRunner& processes, Launcher& launcher, const ZipsOfTheNameFound& zipsFound,
                       DizTestFiles files = DizTestFiles::Written);

// Sets state.run.threeDigitNumbers before the limit check. processes tells
// whether the archiver can be started. The duplicate-name question is asked
// through dialogs (attended runs only), after the offer to finish a stopped
// run's release of those zips instead; TestDizNumbering may open the diz test
// copy through launcher.
RunValidation ValidateRun(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                          const ProcessRunner& processes, Dialogs& dialogs, Launcher& launcher);

// The checks of a run that makes zips, in their order, of where the zips
// go and what each holds: a zip folder it can write into and not the extra
// folder, no zip name held there by another user, a comment file every zip
// can carry, the diz, nfo and extra in place, the items' names their own
// and free of backslashes, the zips' paths not too long. The first that
// fails; nothing when all pass.
std::optional<RunValidation> CheckZipFolderAndItems(const PackagingJob& job, const JobState& state,
                                                    const ProgramPlaces& places);

// Check 9: whether any file in the zip folder has a name beginning with the
// archive name; nothing when the folder cannot be listed.
std::optional<bool> ZipNameTaken(const std::string& zipFolder, const std::string& archiveName);

} // namespace zarvo
