#include "run/RunEndings.h"

#include "job/Notation.h"
#include "run/RunNotice.h"
#include "run/WorkFolder.h"
#include "run/ZipNames.h"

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
    // With one side empty the sum is just the other side, so no blank line appears.
    if (first.empty() || second.empty())
        return first + second;
    return first + "\n" + second;
}

// The zip folder as the writer names it ("/" for the root), or the work
// folder that holds the volumes of a release without zips.
std::string folderOfRelease(const PackagingJob& job, const std::filesystem::path& workFolder)
{
    if (!job.wrapInZips())
        return workFolder.string();
    const std::string base = ZipFolderBase(job.resolved(job.zipFolder()));
    return base.empty() ? "/" : base;
}

} // namespace

EndDecision CompleteRun(RunContext& run, const std::filesystem::path& workFolder, Sound& sound,
                        const std::string& olderZips)
{
    const bool zipped = run.job.wrapInZips();
    const std::string folder = folderOfRelease(run.job, workFolder);
    // Told before the ending clears the count.
    const std::string notice =
        CompleteNotice(run.job.archiveName(), run.state.run.zipCount, zipped ? "zips" : "volumes", folder);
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

    RunEndingSteps(run, workFolder, 100);
    run.view.showRunEnd({true, folder, notice});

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
            ShowUnfinishedPage(run.view, kFailedHeadline, reason, workFolder,
                               FailedNotice(run.job.archiveName(), reason));
        run.view.setListBarEnabled(true);
        run.view.setBusyPointer(false);
        return {};
    }
    return EndDecision{EndDecision::Kind::EndNow, kExitRunFailed, ReasonWithVolumesLeft(reason, workFolder)};
}

} // namespace zarvo
