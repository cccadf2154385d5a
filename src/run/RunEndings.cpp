/*
 * Brings a run that made no release to its end, and supplies the closing steps that a completed
 * run shares. Each exit puts the view in its final state, clears the run's counters in the
 * JobState and returns an EndDecision. An attended run gets the default decision and so keeps its
 * window; an unattended one gets a failure status and one line of reason. Where an exit removes an
 * empty work folder, it does so before it reports what volumes are left.
 */
#include "run/RunEndings.h"

#include <system_error>

#include "run/ReleaseRecord.h"
#include "run/RunNotice.h"
#include "run/VolumeOrder.h"

namespace zarvo {

namespace {

void clearRunCounters(JobState& state)
{
    state.run.zipIndex = 0;
    state.run.zipCount = 0;
    state.session.dizTestPassed = false;
    state.session.dizTestShowsResult = false;
}

// True also when both paths are the same folder. Both are resolved first, so that a symbolic link
// or a ".." does not hide the relation; a path that cannot be resolved counts as outside.
bool isWithin(const std::filesystem::path& inner, const std::filesystem::path& outer)
{
    std::error_code ec;
    const auto a = std::filesystem::weakly_canonical(inner, ec);
    if (ec)
        return false;
    const auto b = std::filesystem::weakly_canonical(outer, ec);
    if (ec)
        return false;
    auto ai = a.begin();
    // Whole components are compared, not characters: "/w/Zarvo0012" is not within "/w/Zarvo001",
    // because the last components differ. An inner path that runs out first is outside too.
    for (auto bi = b.begin(); bi != b.end(); ++bi, ++ai) {
        if (bi->empty())
            continue; // trailing separator
        if (ai == a.end() || *ai != *bi)
            return false;
    }
    return true;
}

// Whether the folder holds nothing but the record of its set.
bool holdsOnlyItsRecord(const std::filesystem::path& workFolder)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    size_t entries = 0;
    // Stops at the first entry with another name, so a folder full of volumes is not read through.
    // An error ends the loop as well and makes the answer false below, which keeps the folder.
    for (fs::directory_iterator it(workFolder, ec), end; !ec && it != end; it.increment(ec))
        if (++entries > 1 || it->path().filename() != kReleaseRecordName)
            return false;
    return !ec && entries == 1 && HoldsReleaseRecord(workFolder);
}

// An empty work folder is removed, and so is one that holds only the
// record of its set (no volume is left to finish); one that still holds
// volumes stays, with the record. The process does not stay in a folder
// that is going away.
void removeEmptyWorkFolder(const std::filesystem::path& workFolder, const ProgramPlaces& places)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    if (workFolder.empty() || !fs::is_directory(workFolder, ec) || ec)
        return;
    // The record counts as an entry, so it has to go before the is_empty test below can pass. When
    // it cannot be removed, the folder stays.
    if (holdsOnlyItsRecord(workFolder) && !RemoveReleaseRecord(workFolder))
        return;
    if (!fs::is_empty(workFolder, ec) || ec)
        return;
    if (isWithin(fs::current_path(ec), workFolder) && !places.homeDir.empty())
        fs::current_path(places.homeDir, ec);
    // Removes a directory only while it is empty, so a file that appeared after the test above
    // keeps its folder. An error here is ignored: a leftover folder does not change how the run
    // ends.
    fs::remove(workFolder, ec);
}

// The work folder while it holds volumes: the page offers to open it.
std::string folderOfVolumesLeft(const std::filesystem::path& workFolder)
{
    // Decided by the same text the hint line shows, so the page names a folder exactly when it
    // also says that volumes remain.
    return VolumesRemainText(workFolder).empty() ? std::string() : workFolder.string();
}

// The caller picks how an unattended run stops: EndAborted closes the window, RunFailureExit ends
// at once. The exit status is kExitRunFailed in both cases.
EndDecision endOfRun(const JobState& state, EndDecision::Kind unattendedKind, const std::string& reason,
                     const std::filesystem::path& workFolder)
{
    if (!isUnattended(state.session.launchMode))
        return {};
    return EndDecision{unattendedKind, kExitRunFailed, ReasonWithVolumesLeft(reason, workFolder)};
}

} // namespace

std::string VolumesRemainText(const std::filesystem::path& workFolder)
{
    if (workFolder.empty())
        return {};
    // A listing that fails is treated like an empty one: nothing is said about volumes.
    const auto files = ListVolumes(workFolder, {});
    if (!files || files->empty())
        return {};
    const size_t n = files->size();
    return std::to_string(n) + (n == 1 ? " volume remains in " : " volumes remain in ") + workFolder.string();
}

std::string ReasonWithVolumesLeft(const std::string& reason, const std::filesystem::path& workFolder)
{
    const std::string volumes = VolumesRemainText(workFolder);
    // At least one part is empty here, so joining them yields the other without a stray "; ".
    if (reason.empty() || volumes.empty())
        return reason + volumes;
    return reason + "; " + volumes;
}

std::string HintLines(const std::string& first, const std::string& second)
{
    if (first.empty() || second.empty())
        return first + second;
    return first + "\n" + second;
}

void ShowUnfinishedPage(RunView& view, const std::string& headline, const std::string& reason,
                        const std::filesystem::path& workFolder, const std::string& notice)
{
    view.setFileLabel(headline);
    view.setZipNameLabel({});
    view.setZipCountLabel({});
    view.setProgressValue(0);
    view.setHintLine(HintLines(reason, VolumesRemainText(workFolder)));
    view.showRunEnd({false, folderOfVolumesLeft(workFolder), notice});
}

// Clears zipCount and zipIndex, so a caller that still wants to report them has to read them
// first, as CompleteRun does for its notice.
void RunEndingSteps(RunContext& run, const std::filesystem::path& workFolder, int barAtEnd)
{
    run.view.setProgressValue(barAtEnd);
    run.view.setZipNameLabel("");
    run.view.processEvents();

    removeEmptyWorkFolder(workFolder, run.places);

    run.view.setSourcePanelText(run.state.session.savedSourcePath);

    clearRunCounters(run.state);
    run.view.processEvents();
}

// The reason is not put on the page here; it only reaches the decision of an unattended run.
EndDecision EndAborted(RunContext& run, const std::filesystem::path& workFolder, const std::string& reason)
{
    run.view.setFileLabel(kAbortedHeadline);
    run.view.setZipCountLabel({});
    RunEndingSteps(run, workFolder);
    run.view.showRunEnd({false, folderOfVolumesLeft(workFolder)});
    return endOfRun(run.state, EndDecision::Kind::CloseWindow, reason, workFolder);
}

// Leaves the work folder alone. The page is filled in only for an attended run, while the list
// bar, pointer, source panel and counters are restored for both kinds.
EndDecision RunFailureExit(RunContext& run, const std::string& reason, const std::filesystem::path& workFolder)
{
    run.view.restoreWindow();
    if (!isUnattended(run.state.session.launchMode))
        ShowUnfinishedPage(run.view, kFailedHeadline, reason, workFolder, FailedNotice(run.job.archiveName(), reason));
    run.view.setListBarEnabled(true);
    run.view.setBusyPointer(false);
    run.view.setSourcePanelText(run.state.session.savedSourcePath);
    clearRunCounters(run.state);
    return endOfRun(run.state, EndDecision::Kind::EndNow, reason, workFolder);
}

EndDecision ArchiverFailureExit(RunContext& run, const std::filesystem::path& workFolder, const std::string& reason)
{
    removeEmptyWorkFolder(workFolder, run.places);
    return RunFailureExit(run, reason, workFolder);
}

} // namespace zarvo
