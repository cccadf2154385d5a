/*
 * Drives a packaging run through its steps: checks, archiver, zips, ending. The outcome of each
 * step picks the next one, and a run that passed its checks leaves through one ending function
 * whose EndDecision goes back to the window. One ZipStage object spans the archiver and the zip
 * step, since zips may be begun while volumes are still being written. AbortRun works from outside
 * that sequence, through the shared JobState and the zip writer.
 */
#include "run/PackagingRun.h"

#include "run/ArchiverStage.h"
#include "run/OlderZips.h"
#include "run/RunAbort.h"
#include "run/RunProgress.h"
#include "run/SharedFolders.h"
#include "run/ZipStage.h"

namespace zarvo {

namespace {

// With zips off the run completes here with the volumes as its result, and the zip stage is never
// run.
EndDecision afterVolumes(RunContext& run, RunPorts& ports, const ArchiverStageResult& archived, ZipStage& zips)
{
    if (!run.job.wrapInZips())
        return CompleteRun(run, archived.workFolder, ports.sound);
    const ZipStageResult zipped = zips.run(archived.workFolder, archived.volumes);
    return EndOfZipStage(run, zipped, archived.workFolder, ports.sound);
}

// Whichever way the run ended, the window comes back from the task bar
// with its caption (the archiver stage minimises it and counts in its title).
void handBackWindow(RunView& view, const JobState& state)
{
    view.setTitleCount({});
    if (!isUnattended(state.session.launchMode))
        view.restoreWindow();
}

RunResult runPackaging(RunContext& run, RunPorts& ports)
{
    RunResult result;
    // Comes before the checks and the archiver, so that an abort asked for in an earlier run isn't
    // taken for one of this run.
    ForgetAbort(run.state);
    ClearProgressPage(run.view);
    if (!isUnattended(run.state.session.launchMode))
        run.view.showProgressPage();

    result.validation = ValidateRun(run.job, run.state, run.places, ports.processes, ports.dialogs, ports.launcher);
    switch (result.validation.result) {
    case RunValidation::Result::Passed:
        break;
    case RunValidation::Result::Stopped:
        // result.end keeps its default here, so the caller must look at stoppedByCheck before it
        // uses end.
        result.stoppedByCheck = true;
        return result;
    case RunValidation::Result::Failed:
        run.state.session.savedSourcePath = run.view.sourcePanelText();
        result.end = RunFailureExit(run, result.validation.reason);
        return result;
    }

    // Shared folder access is just a warning: the run goes on after it.
    if (const auto warning = ZipFolderSharedWarning(run.job, SystemGroupMembers()))
        run.view.showWarning(*warning);

    // The level is set before any zip, also one begun while the archiver runs.
    ports.zipWriter.setCompressionLevel(ZipCompressionLevel(run.job));
    // Must be built before the archiver starts and live until afterVolumes returns: the archiver
    // stage gets its early zips, and the same object then makes the rest.
    ZipStage zips(run, ports.zipWriter, ports.clock);
    const ArchiverStageResult archived =
        RunArchiverStage(run.job, run.state, run.places, ports.processes, run.view, zips.earlyZips());
    // Stands ahead of the switch so that it happens for a failure and an abort as well as for
    // finished volumes.
    RemoveArchiverWorkFiles(run.places);
    if (archived.end != ArchiverStageEnd::Volumes)
        zips.discardEarlyZips(); // the volumes stay, no zip is made

    switch (archived.end) {
    case ArchiverStageEnd::Failure:
        result.end = ArchiverFailureExit(run, archived.workFolder, archived.reason);
        break;
    case ArchiverStageEnd::Aborted:
        result.end = EndAborted(run, archived.workFolder, archived.hint.empty() ? archived.reason : archived.hint);
        // Set after EndAborted, so this text, with the note on the remaining volumes, is the hint
        // line that stays.
        run.view.setHintLine(HintLines(archived.hint, VolumesRemainText(archived.workFolder)));
        break;
    case ArchiverStageEnd::Volumes:
        result.end = afterVolumes(run, ports, archived, zips);
        break;
    }
    return result;
}

} // namespace

EndDecision EndOfZipStage(RunContext& run, const ZipStageResult& zipped, const std::filesystem::path& workFolder,
                          Sound& sound)
{
    switch (zipped.end) {
    case ZipStageEnd::Complete:
        // Named before the ending clears the zip count.
        return CompleteRun(run, workFolder, sound, OlderZipsNoticeAfterRun(run.job, run.state, zipped.dateStamp));
    case ZipStageEnd::ZipFailure:
        return ZipFailureExit(run, zipped.reason, workFolder);
    case ZipStageEnd::RunFailure:
        break;
    }
    // Reached by RunFailure alone, as the other two cases return from the switch.
    return RunFailureExit(run, zipped.reason, workFolder);
}

RunResult RunPackaging(RunContext& run, RunPorts& ports)
{
    // runPackaging returns from several places; the window is handed back here so that a run
    // stopped by a check gets it too.
    RunResult result = runPackaging(run, ports);
    handBackWindow(run.view, run.state);
    return result;
}

void AbortRun(RunView& view, JobState& state, ZipWriter& writer, const std::string& cause)
{
    // The abort is asked for in two places, the job state and the zip writer, because the caller
    // needn't know which step is going on.
    RequestAbort(state, cause);
    writer.requestAbort();
    view.setListBarEnabled(true);
    view.setBusyPointer(false);
    // The panel text comes from the session, so savedSourcePath must have been filled before an
    // abort can put it back.
    view.setSourcePanelText(state.session.savedSourcePath);
}

} // namespace zarvo
