#include "run/RunEndings.h"

#include "job/Notation.h"
#include "run/WorkFolder.h"

namespace zarvo {

namespace {

inline const char* const kRipSound = "rip.wav";
inline const char* const kRippingComplete = "Ripping complete";

std::string volumeWord(Archiver archiver)
{
    return archiver == Archiver::Rar ? "Rar's" : "Ace's";
}

// Said once at the end: the release holds the source without them.
std::string leftOutLinksLine(size_t count)
{
    if (count == 0)
        return {};
    return thousands(count) +
           (count == 1 ? " link that points nowhere was left out" : " links that point nowhere were left out");
}

// The older zips first, then the links; each on a line of its own.
std::string linesOf(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return first + second;
    return first + "\n" + second;
}

} // namespace

EndDecision CompleteRun(RunContext& run, const std::filesystem::path& workFolder, Sound& sound,
                        const std::string& olderZips)
{
    const bool zipped = run.job.wrapInZips();
    if (!zipped) {
        run.view.setZipCountLabel(numberText(run.state.run.zipCount) + " " + volumeWord(run.job.archiver()));
        ReleaseWorkFolder(workFolder);
    }

    run.view.setListBarEnabled(true);
    run.view.setBusyPointer(false);

    const bool attended = !isUnattended(run.state.session.launchMode);
    if (attended)
        sound.play(run.places.sound(kRipSound).string(), false);

    run.view.setFileLabel(zipped ? std::string(kRippingComplete)
                                 : std::string(kRippingComplete) + "\r\r" + volumeWord(run.job.archiver()) +
                                       " are in " + workFolder.string());

    const std::string notes = linesOf(olderZips, leftOutLinksLine(run.state.source.leftOutLinks.size()));
    run.view.setHintLine(notes);

    RunEndingSteps(run, workFolder);

    if (attended)
        return {};
    return EndDecision{EndDecision::Kind::CloseWindow, kExitOk, {}, notes};
}

EndDecision ZipFailureExit(RunContext& run, const std::string& reason, const std::filesystem::path& workFolder)
{
    run.view.setProgressValue(0);
    run.state.run.zipIndex = 0;
    run.state.run.zipCount = 0;
    run.state.session.dizTestPassed = false;
    run.state.session.dizTestShowsResult = false;
    run.view.setSourcePanelText(run.state.session.savedSourcePath);
    if (!isUnattended(run.state.session.launchMode)) {
        // Abort gave the window back already; after a zip error it says
        // why and does the same.
        if (run.state.run.abortRequested)
            ShowUnfinishedPage(run.view, kAbortedHeadline, {}, workFolder);
        else
            ShowUnfinishedPage(run.view, kFailedHeadline, reason, workFolder);
        run.view.setListBarEnabled(true);
        run.view.setBusyPointer(false);
        return {};
    }
    return EndDecision{EndDecision::Kind::EndNow, kExitRunFailed, ReasonWithVolumesLeft(reason, workFolder)};
}

} // namespace zarvo
