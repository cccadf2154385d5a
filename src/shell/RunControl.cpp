// Starting a run from "Zarvo!" and the pop-up's last item, and the finish
// of a release a stopped run left; the progress
// page's Abort and Exit, and the signals that act as Exit. The zip writer's
// events reach the file label and the bar through the window's RunView side.

#include <cstdio>

#include "job/LaunchOutcome.h"
#include "platform/TerminalStatusLine.h"
#include "run/FinishRelease.h"
#include "run/LeftVolumes.h"
#include "run/PackagingRun.h"
#include "run/RunNotice.h"
#include "shell/MainWindow.h"
#include "shell/RunResources.h"
#include "shell/pages/DizPage.h"
#include "shell/pages/NfoPage.h"
#include "shell/pages/ProgressPage.h"
#include "shell/pages/SkipPage.h"
#include "shell/pages/SourcePage.h"
#include "shell/pages/ZipPage.h"

namespace zarvo {

bool MainWindow::runGoingOn() const
{
    return run_->running;
}

void MainWindow::prepareRuns()
{
    run_ = std::make_unique<RunResources>(places_.programDir);
    if (!ports_.processes)
        ports_.processes = &run_->processes;
    if (!ports_.zipWriter)
        ports_.zipWriter = &run_->writer;
    if (!ports_.clock)
        ports_.clock = &run_->clock;

    connect(progressPage, &ProgressPage::abortRequested, this, &MainWindow::abortRun);
    connect(progressPage, &ProgressPage::exitRequested, this, &MainWindow::abortAndExit);
    connect(progressPage, &ProgressPage::openFolderRequested, this, &MainWindow::openEndFolder);
    connect(progressPage, &ProgressPage::finishRequested, this, &MainWindow::finishEndFolder);
    connect(progressPage, &ProgressPage::deleteVolumesRequested, this, &MainWindow::deleteEndVolumes);
}

void MainWindow::abortRun()
{
    AbortRun(*this, state_, *ports_.zipWriter);
}

void MainWindow::abortAndExit()
{
    if (!settleEdits())
        return;
    editsSettled_ = true;
    abortRun();
    close();
}

void MainWindow::stopBySignal(const std::string& signalName)
{
    if (ended_)
        return;
    if (stopSignal_.empty())
        stopSignal_ = signalName;
    if (askingToSave_) {
        closeSaveQuestion();
        return; // the question's end carries the signal out
    }
    actOnStopSignal(signalName);
}

void MainWindow::actOnStopSignal(const std::string& signalName)
{
    if (runGoingOn()) {
        AbortRun(*this, state_, *ports_.zipWriter, signalName);
        return; // the run ends as after Abort; startRun then ends the program
    }
    if (!startingUp_)
        endAfterSignal();
}

bool MainWindow::endIfStopped()
{
    if (stopSignalCheck_)
        stopSignalCheck_();
    if (stopSignal_.empty())
        return false;
    endAfterSignal();
    return true;
}

void MainWindow::abortRunGoingOn()
{
    if (runGoingOn())
        abortRun();
}

void MainWindow::endAfterSignal()
{
    if (isUnattended(state_.session.launchMode)) {
        endProgramNow(kExitRunFailed, "the run was aborted by " + stopSignal_ + " before it began");
        return;
    }
    if (!ended_)
        close();
}

const PackagingJob& MainWindow::jobOfRun() const
{
    return run_->snapshot ? run_->snapshot->job : job_;
}

// The pages may still be looked at; what edits the job waits for the end.
void MainWindow::setJobEditable(bool editable)
{
    sourcePage->setJobEditable(editable);
    skipPage->setJobEditable(editable);
    dizPage->setJobEditable(editable);
    nfoPage->setJobEditable(editable);
    zipPage->setJobEditable(editable);
}

// No run inside a run, and none once the window has closed or a signal
// asked the program to end.
bool MainWindow::mayStartRun()
{
    if (run_->running || ended_ || !stopSignal_.empty())
        return false;
    if (!ports_.dialogs || !ports_.launcher || !ports_.sound) {
        showProgressPage();
        return false;
    }
    return true;
}

void MainWindow::startRun()
{
    if (mayStartRun())
        runAndApplyEnd(job_, [](RunContext& run, RunPorts& ports) { return RunPackaging(run, ports); });
}

void MainWindow::startFinish(const std::filesystem::path& workFolder)
{
    if (!mayStartRun())
        return;
    const FinishLoad load = LoadReleaseToFinish(workFolder);
    if (!load.release) {
        // Unattended the reason ends the program with status 1.
        Outcome refused;
        refused.message = errorMessage(load.refusal);
        refused.reason = load.refusal;
        applyOutcome(refused);
        return;
    }
    const ReleaseToFinish& release = *load.release;
    runAndApplyEnd(release.job,
                   [&release](RunContext& run, RunPorts& ports) { return FinishRelease(release, run, ports); });
}

void MainWindow::runAndApplyEnd(const PackagingJob& job, const RunBody& body)
{
    run_->running = true;
    const RunSnapshot& snapshot = run_->snapshot.emplace(RunSnapshot{job, places_});
    showEditMarker();
    setJobEditable(false);
    finishReleaseAction->setEnabled(false);
    RunContext context{snapshot.job, state_, snapshot.places, *this};
    RunPorts runPorts{*ports_.dialogs,   *ports_.launcher, *ports_.processes,
                      *ports_.zipWriter, *ports_.clock,    *ports_.sound};
    runBytes_ = RunBytes{};
    runBytes_.zips = snapshot.job.wrapInZips();
    runStartedAt_ = ports_.clock->steadyNow();
    progressPage->showPace({});
    runEnd_ = RunEnd{};
    progressPage->showRunStart();
    startProgressLine(snapshot.job);
    const RunResult result = body(context, runPorts);
    endProgressLine();
    notifyEndOfRun();
    setJobEditable(true);
    finishReleaseAction->setEnabled(true);
    run_->snapshot.reset();
    run_->running = false;
    showEditMarker();
    applyEndOfRun(result);
}

void MainWindow::applyEndOfRun(const RunResult& result)
{
    if (result.stoppedByCheck) {
        applyOutcome(result.validation.outcome);
        if (!stopSignal_.empty())
            endAfterSignal();
        else if (!result.validation.folderToFinish.empty())
            startFinish(result.validation.folderToFinish);
        return;
    }
    switch (result.end.kind) {
    case EndDecision::Kind::Stay:
        if (!stopSignal_.empty())
            endAfterSignal();
        break;
    case EndDecision::Kind::CloseWindow:
        if (!result.end.output.empty()) {
            std::fprintf(stdout, "%s\n", result.end.output.c_str());
            std::fflush(stdout);
        }
        close();
        if (result.end.exitStatus != kExitOk)
            endProgramNow(result.end.exitStatus, result.end.reason);
        break;
    case EndDecision::Kind::EndNow:
        endProgramNow(result.end.exitStatus, result.end.reason);
        break;
    }
}

void MainWindow::startProgressLine(const PackagingJob& job)
{
    if (!isUnattended(state_.session.launchMode))
        return;
    progressLine_ = std::make_unique<TerminalStatusLine>(*ports_.clock);
    runCounts_ = RunProgressCounts{};
    runCounts_.volumeSize = job.volumeSize();
    if (job.wrapInZips())
        runCounts_.zipsNamed = 0;
    runStartedAt_ = ports_.clock->steadyNow();
    showProgressLine();
}

void MainWindow::showProgressLine()
{
    if (!progressLine_ || !progressLine_->onTerminal())
        return;
    const auto elapsed = std::chrono::duration_cast<std::chrono::seconds>(ports_.clock->steadyNow() - runStartedAt_);
    progressLine_->show(RunProgressText(runCounts_, elapsed));
}

void MainWindow::eraseProgressLine()
{
    if (progressLine_)
        progressLine_->erase();
}

void MainWindow::endProgressLine()
{
    eraseProgressLine();
    progressLine_.reset();
}

void MainWindow::setVolumesWritten(int written, int estimate, int volumeSize)
{
    runCounts_.volumesWritten = written;
    runCounts_.volumeEstimate = estimate;
    runCounts_.volumeSize = volumeSize;
    showProgressLine();
}

void MainWindow::setZipsNamed(int named)
{
    runCounts_.zipsNamed = named;
    showProgressLine();
}

void MainWindow::setArchivedBytes(uint64_t written, uint64_t source)
{
    runBytes_.archived = written;
    runBytes_.source = source;
    showPace();
}

void MainWindow::setZippedBytes(uint64_t named, uint64_t volumes)
{
    runBytes_.zipped = named;
    runBytes_.volumes = volumes;
    showPace();
}

void MainWindow::showPace()
{
    const RunPace pace = PaceOfRun(runBytes_, runStartedAt_, ports_.clock->steadyNow());
    progressPage->showPace(QString::fromStdString(PaceText(pace)));
    if (titleVolumes_.empty())
        return;
    titleCount_ = TitleCountText(titleVolumes_, pace.percent);
    showTitle();
}

void MainWindow::showRunEnd(const RunEnd& end)
{
    RunPace pace = PaceOfRun(runBytes_, runStartedAt_, ports_.clock->steadyNow());
    pace.left.reset();
    if (end.complete)
        pace.percent = 100;
    progressPage->showPace(QString::fromStdString(PaceText(pace)));
    runEnd_ = end;
    progressPage->showRunEnd(QString::fromStdString(end.folder), end.finishable);
}

void MainWindow::notifyEndOfRun()
{
    if (!ports_.notifier)
        return;
    if (const auto notice = NoticeToSend(runEnd_.notice, !isUnattended(state_.session.launchMode), isActiveWindow()))
        ports_.notifier->notify(*notice);
}

void MainWindow::finishEndFolder()
{
    if (runEnd_.finishable)
        startFinish(runEnd_.folder);
}

// The page then says what became of the folder, and offers what is still
// there to offer.
void MainWindow::deleteEndVolumes()
{
    if (!runEnd_.finishable || !ports_.dialogs || runGoingOn())
        return;
    const std::filesystem::path folder = runEnd_.folder;
    const auto deleted = DeleteVolumesAfterAsking(folder, runEnd_.volumesLeft, *ports_.dialogs);
    if (!deleted)
        return;
    const RunEnd left = UnfinishedRunEnd(folder);
    runEnd_.folder = left.folder;
    runEnd_.finishable = left.finishable;
    runEnd_.volumesLeft = left.volumesLeft;
    setHintLine(*deleted);
    progressPage->showRunEnd(QString::fromStdString(runEnd_.folder), runEnd_.finishable);
}

void MainWindow::openEndFolder()
{
    if (ports_.launcher && !runEnd_.folder.empty())
        applyOutcome(OutcomeOfLaunch(runEnd_.folder, ports_.launcher->openFolder(runEnd_.folder)));
}

} // namespace zarvo
