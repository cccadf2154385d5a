// Starting a run from "Zarvo!" and the pop-up's `zarvo`; the progress
// page's Abort and Exit buttons, and the signals that act as Exit. The zip
// writer's events reach Label1 and the bar through the window's RunView
// side.

#include <QPushButton>

#include <cstdio>

#include "platform/ParallelZipWriter.h"
#include "platform/PosixProcessRunner.h"
#include "platform/StdClock.h"
#include "run/PackagingRun.h"
#include "shell/Form1.h"

namespace zarvo {

namespace {

constexpr const char* kRunStateName = "zarvoRunState";

// The real ports a run needs where the window was given none, and whether
// a run is going on (a click that arrives while the zips are written must
// not start a second run inside the first).
class RunState : public QObject {
public:
    RunState(QObject* parent, const std::filesystem::path& programDir) : QObject(parent), processes(programDir)
    {
        setObjectName(kRunStateName);
    }
    PosixProcessRunner processes;
    ParallelZipWriter writer;
    StdClock clock;
    bool running = false;
};

RunState* runStateOf(const QObject* window)
{
    return static_cast<RunState*>(window->findChild<QObject*>(kRunStateName, Qt::FindDirectChildrenOnly));
}

} // namespace

bool Form1::runGoingOn() const
{
    const RunState* run = runStateOf(this);
    return run && run->running;
}

void Form1::wireRun()
{
    auto* run = new RunState(this, places_.programDir);
    if (!ports_.processes)
        ports_.processes = &run->processes;
    if (!ports_.zipWriter)
        ports_.zipWriter = &run->writer;
    if (!ports_.clock)
        ports_.clock = &run->clock;

    connect(control<QPushButton>("Command12"), &QPushButton::clicked, this,
            [this] { AbortRun(*this, state_, *ports_.zipWriter); });
    connect(control<QPushButton>("Command13"), &QPushButton::clicked, this, [this] {
        AbortRun(*this, state_, *ports_.zipWriter);
        close();
    });
}

void Form1::stopBySignal(const std::string& signalName)
{
    stopSignal_ = signalName;
    if (runStateOf(this)->running) {
        AbortRun(*this, state_, *ports_.zipWriter, signalName);
        return; // the run ends as after Abort; startRun then ends the program
    }
    endAfterSignal();
}

void Form1::abortRunGoingOn()
{
    if (runStateOf(this)->running)
        AbortRun(*this, state_, *ports_.zipWriter);
}

void Form1::endAfterSignal()
{
    if (isUnattended(state_.launchMode)) {
        endProgramNow(kExitRunFailed, "the run was aborted by " + stopSignal_);
        return;
    }
    if (!ended_)
        close();
}

void Form1::startRun()
{
    RunState* run = runStateOf(this);
    // No run inside a run, and none once the window has closed or a signal
    // asked the program to end.
    if (run->running || ended_ || !stopSignal_.empty())
        return;
    if (!ports_.dialogs || !ports_.launcher || !ports_.sound) {
        showProgressPage();
        return;
    }
    run->running = true;
    RunContext context{job_, state_, places_, *this};
    RunPorts runPorts{*ports_.dialogs, *ports_.launcher, *ports_.processes, *ports_.zipWriter, *ports_.clock,
                      *ports_.sound};
    const RunResult result = RunPackaging(context, runPorts);
    run->running = false;

    if (result.stoppedByCheck) {
        applyOutcome(result.validation.outcome);
        if (!stopSignal_.empty())
            endAfterSignal();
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

} // namespace zarvo
