#include "run/RunEndings.h"

#include "job/Notation.h"
#include "run/WorkFolder.h"

namespace zarvo {

namespace {

inline const char* const kRipSound = "rip.wav";
inline const char* const kRippingComplete = "Ripping complete";

std::string volumeWord(Archiver archiver) { return archiver == Archiver::Rar ? "Rar's" : "Ace's"; }

} // namespace

EndDecision CompleteRun(RunContext& run, const std::filesystem::path& workFolder, Sound& sound,
                        const std::string& olderZips)
{
    const bool zipped = run.job.wrapInZips();
    if (!zipped) {
        run.view.setZipCountLabel(numberText(run.state.zipCount) + " " + volumeWord(run.job.archiver()));
        ReleaseWorkFolder(workFolder);
    }

    run.view.setListBarEnabled(true);
    run.view.setBusyPointer(false);

    const bool attended = !isUnattended(run.state.launchMode);
    if (attended)
        sound.play(run.places.sound(kRipSound).string(), false);

    run.view.setFileLabel(zipped ? std::string(kRippingComplete)
                                 : std::string(kRippingComplete) + "\r\r" + volumeWord(run.job.archiver()) +
                                       " are in " + workFolder.string());

    run.view.setHintLine(olderZips);

    RunEndingSteps(run, workFolder);

    if (attended)
        return {};
    return EndDecision{EndDecision::Kind::CloseWindow, kExitOk, {}, olderZips};
}

EndDecision ZipFailureExit(RunContext& run, const std::string& reason, const std::filesystem::path& workFolder)
{
    run.view.setProgressValue(0);
    run.state.zipIndex = 0;
    run.state.zipCount = 0;
    run.state.dizTestPassed = false;
    run.state.dizTestShowsResult = false;
    run.view.setSourcePanelText(run.state.savedSourcePath);
    if (!isUnattended(run.state.launchMode)) {
        // Abort gave the window back already; after a zip error it says
        // why and does the same.
        if (run.state.abortRequested)
            ShowUnfinishedPage(run.view, kAbortedHeadline, {}, workFolder);
        else
            ShowUnfinishedPage(run.view, kFailedHeadline, reason, workFolder);
        run.view.setListBarEnabled(true);
        run.view.setBusyPointer(false);
        return {};
    }
    return EndDecision{EndDecision::Kind::EndNow, kExitRunFailed, reason};
}

} // namespace zarvo
