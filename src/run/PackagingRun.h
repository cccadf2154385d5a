#pragma once
// One whole run, from the progress page to its ending, for the window to
// start; and what the Abort and Exit buttons do to it.

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/Launcher.h"
#include "platform/ProcessRunner.h"
#include "platform/Sound.h"
#include "run/RunEndings.h"
#include "run/RunValidation.h"
#include "run/ZipStage.h"
#include "zip/ZipWriter.h"

namespace zarvo {

struct RunPorts {
    Dialogs& dialogs;
    Launcher& launcher;
    ProcessRunner& processes;
    ZipWriter& zipWriter;
    Clock& clock;
    Sound& sound;
};

struct RunResult {
    // A check stopped the run before it began: the window applies
    // validation.outcome. Otherwise the run ended and end says what the
    // window does next.
    bool stoppedByCheck = false;
    RunValidation validation;
    EndDecision end;
};

// The one ending of a zip stage, a run's or a finish's: the completion,
// the zip failure exit or the failure exit, the volumes not zipped kept in
// workFolder.
EndDecision EndOfZipStage(RunContext& run, const ZipStageResult& zipped, const std::filesystem::path& workFolder,
                          Sound& sound);

// Progress page (attended), checks, archiver, zips or the volumes-only
// completion, and exactly one ending.
RunResult RunPackaging(RunContext& run, RunPorts& ports);

// "Abort" (and the first steps of "Exit", and a signal
// that ends the program, named by cause): stops the run going on, whichever
// step it is at (the archiver, a zip), and gives the window back to the
// user.
void AbortRun(RunView& view, JobState& state, ZipWriter& writer, const std::string& cause = {});

} // namespace zarvo
