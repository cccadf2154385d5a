#pragma once
// Every way a run ends: completion (with or without zips), "Aborted" (the
// archiver left nothing), the zip failure exit and the general failure exit.

#include <filesystem>
#include <string>

#include "job/JobState.h"
#include "job/PackagingJob.h"
#include "platform/ProgramPlaces.h"
#include "platform/Sound.h"
#include "run/RunView.h"

namespace zarvo {

// job and places are the run's own copies (RunSnapshot); state and view are
// the window's, which shows what the run writes there.
struct RunContext {
    const PackagingJob& job;
    JobState& state;
    const ProgramPlaces& places;
    RunView& view;
};

// What the window does once a run has ended.
struct EndDecision {
    enum class Kind {
        Stay,        // the window stays open for the user
        CloseWindow, // close the window with its clean-up; the program ends
        EndNow,      // end the program at once: the work files go, the window is not closed
    };
    Kind kind = Kind::Stay;
    int exitStatus = 0; // the process's status when the program ends
    std::string reason; // one line for standard error when it ends badly
    std::string output; // one line for standard output when a completed run ends the program

    bool operator==(const EndDecision&) const = default;
};

// Exit statuses of an unattended run.
inline constexpr int kExitOk = 0;
inline constexpr int kExitJobIncomplete = 1;
inline constexpr int kExitRunFailed = 2;
// Another copy is open on the same writable folder.
inline constexpr int kExitAnotherCopy = 3;

// The file label's headline when a run ends without the release.
inline const char* const kFailedHeadline = "Failed";
inline const char* const kAbortedHeadline = "Aborted";

// Where the volumes that were not zipped are: "2 volumes remain in
// /home/me/Zarvo001", "1 volume remains in ..."; empty when the work folder
// holds no file or is gone.
std::string VolumesRemainText(const std::filesystem::path& workFolder);

// The one line of an unattended run that ends without the release: the
// reason, then where the volumes left are, in the window's words:
// "...: No space left on device; 159 volumes remain in /home/me/Zarvo001",
// and when the folder holds their record, how to finish the release
// " (zarvo32 --finish /home/me/Zarvo001 finishes the release)".
std::string ReasonWithVolumesLeft(const std::string& reason, const std::filesystem::path& workFolder);

// The end of a run that did not make the release, for the page: the
// folder of the volumes left (empty when none are), whether it can be
// finished, how many volumes there are.
RunEnd UnfinishedRunEnd(const std::filesystem::path& workFolder, const std::string& notice = {});

// Lines for the hint line, empty ones left out.
std::string HintLines(const std::string& first, const std::string& second);

// The page of an attended run that did not make the release: the headline
// in place of the file name, no zip name, counter or bar, and on the hint
// line the reason (if any) and where the volumes left are, and that folder
// named for the button that opens it; notice, when not empty, is what a
// desktop notification says of it.
void ShowUnfinishedPage(RunView& view, const std::string& headline, const std::string& reason,
                        const std::filesystem::path& workFolder, const std::string& notice = {});

// The steps shared by the completion and "Aborted": the bar at its end
// (full for the release, else 0), zip label emptied, an empty work folder
// removed, the source panel restored, the counters and the diz flags
// cleared.
void RunEndingSteps(RunContext& run, const std::filesystem::path& workFolder, int barAtEnd = 0);

// The archiver left no file: "Aborted", then the ending steps.
EndDecision EndAborted(RunContext& run, const std::filesystem::path& workFolder, const std::string& reason);

// Any run-time failure inside the run. Attended, the page reads "Failed",
// the reason and where the volumes left are (workFolder, when there is one).
EndDecision RunFailureExit(RunContext& run, const std::string& reason, const std::filesystem::path& workFolder = {});

// The archiver stage could not go on (the archiver ended with a non-zero
// status, a work file could not be made): the failure exit, an empty work
// folder removed, the volumes kept; attended, the page reads "Failed", the
// reason and where the volumes are.
EndDecision ArchiverFailureExit(RunContext& run, const std::filesystem::path& workFolder, const std::string& reason);

// A zip of the zip stage could not be written or was aborted. Attended, the
// page reads "Failed" and the reason (or "Aborted") and where the volumes
// not zipped are, and the window is given back as after Abort.
EndDecision ZipFailureExit(RunContext& run, const std::string& reason, const std::filesystem::path& workFolder = {});

// Every volume is zipped (or, without zips, the archiver is done).
// olderZips, when not empty, tells which zips of an earlier set remain, and
// a line after it how many links the release left out (pointing nowhere): on
// the hint line, and as what an unattended run prints (one line each).
EndDecision CompleteRun(RunContext& run, const std::filesystem::path& workFolder, Sound& sound,
                        const std::string& olderZips = {});

} // namespace zarvo
