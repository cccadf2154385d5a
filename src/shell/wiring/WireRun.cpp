// Starting a run from "Zarvo!" and the pop-up's `zarvo`; the progress page.

#include "run/ArchiverStage.h"
#include "run/RunEndings.h"
#include "shell/Form1.h"

namespace zarvo {

namespace {

// Until the zip stage exists, a run ends when the archiver has made its
// volumes: they stay in the work folder, which the progress page names.
void showVolumesLeft(RunView& view, const ArchiverStageResult& r, Archiver archiver)
{
    view.setZipCountLabel(" " + std::to_string(r.volumes.size()) + (archiver == Archiver::Rar ? " Rar's" : " Ace's"));
    view.setFileLabel(r.workFolder.string());
}

} // namespace

void Form1::wireRun()
{
}

void Form1::startRun()
{
    showProgressPage();
    if (!ports_.processes)
        return;

    const ArchiverStageResult result = RunArchiverStage(job_, state_, places_, *ports_.processes, *this);
    RunContext run{job_, state_, places_, *this};
    EndDecision decision;
    switch (result.end) {
    case ArchiverStageEnd::Volumes:
        RunEndingSteps(run, result.workFolder);
        showVolumesLeft(*this, result, job_.archiver());
        break;
    case ArchiverStageEnd::Aborted: decision = EndAborted(run, result.workFolder, result.reason); break;
    case ArchiverStageEnd::Failure: decision = RunFailureExit(run, result.reason); break;
    }
    switch (decision.kind) {
    case EndDecision::Kind::Stay: break;
    case EndDecision::Kind::CloseWindow: close(); break;
    case EndDecision::Kind::EndNow: endProgramNow(decision.exitStatus, decision.reason); break;
    }
}

} // namespace zarvo
