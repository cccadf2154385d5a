#include "run/PackagingRun.h"

#include "run/ArchiverStage.h"
#include "run/RunAbort.h"
#include "run/OlderZips.h"
#include "run/ZipStage.h"

namespace zarvo {

namespace {

EndDecision afterVolumes(RunContext& run, RunPorts& ports, const ArchiverStageResult& archived)
{
    if (!run.job.wrapInZips())
        return CompleteRun(run, archived.workFolder, ports.sound);
    const ZipStageResult zipped = RunZipStage(run, archived.workFolder, archived.volumes, ports.zipWriter, ports.clock);
    switch (zipped.end) {
    case ZipStageEnd::Complete:
        // Named before the ending clears the zip count.
        return CompleteRun(run, archived.workFolder, ports.sound,
                           OlderZipsNoticeAfterRun(run.job, run.state, zipped.dateStamp));
    case ZipStageEnd::ZipFailure:
        return ZipFailureExit(run, zipped.reason);
    case ZipStageEnd::RunFailure:
        break;
    }
    return RunFailureExit(run, zipped.reason);
}

} // namespace

RunResult RunPackaging(RunContext& run, RunPorts& ports)
{
    RunResult result;
    ForgetAbort(run.state);
    if (!isUnattended(run.state.launchMode))
        run.view.showProgressPage();
    run.view.setHintLine({});

    result.validation = ValidateRun(run.job, run.state, run.places, ports.processes, ports.dialogs, ports.launcher);
    switch (result.validation.result) {
    case RunValidation::Result::Passed:
        break;
    case RunValidation::Result::Stopped:
        result.stoppedByCheck = true;
        return result;
    case RunValidation::Result::Failed:
        run.state.savedSourcePath = run.view.sourcePanelText();
        result.end = RunFailureExit(run, result.validation.reason);
        return result;
    }

    const ArchiverStageResult archived = RunArchiverStage(run.job, run.state, run.places, ports.processes, run.view);
    RemoveArchiverWorkFiles(run.places);
    ports.zipWriter.setCompressionLevel(run.job.zipExtra() ? 9 : 6);

    switch (archived.end) {
    case ArchiverStageEnd::Failure:
        result.end = ArchiverFailureExit(run, archived.workFolder, archived.reason);
        break;
    case ArchiverStageEnd::Aborted:
        result.end = EndAborted(run, archived.workFolder, archived.hint.empty() ? archived.reason : archived.hint);
        run.view.setHintLine(archived.hint);
        break;
    case ArchiverStageEnd::Volumes:
        result.end = afterVolumes(run, ports, archived);
        break;
    }
    return result;
}

void AbortRun(RunView& view, JobState& state, ZipWriter& writer, const std::string& cause)
{
    RequestAbort(state, cause);
    writer.requestAbort();
    view.setListBarEnabled(true);
    view.setBusyPointer(false);
    view.setSourcePanelText(state.savedSourcePath);
}

} // namespace zarvo
