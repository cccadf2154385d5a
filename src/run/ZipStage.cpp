#include "run/ZipStage.h"

#include <optional>
#include <system_error>

#include "extras/DizNumbering.h"
#include "extras/Nfo.h"
#include "run/RunAbort.h"
#include "run/RunProgress.h"
#include "run/ZipNames.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// "cannot add demo.part2.rar to demo02.zip: Write error: No space left on device"
ZipStageResult zipFailure(const std::string& item, const std::string& zipBase, int result, const std::string& why)
{
    const std::string itemName = fs::path(item).filename().string();
    const std::string zipName = fs::path(zipBase + ".zip").filename().string();
    return {ZipStageEnd::ZipFailure, "cannot add " + itemName + " to " + zipName + ": " +
                                         (why.empty() ? "error " + std::to_string(result) : why)};
}

// An abort stops the stage before its next step, whichever it is.
std::optional<ZipStageResult> stopIfAborted(const JobState& state)
{
    if (!state.abortRequested)
        return std::nullopt;
    return ZipStageResult{ZipStageEnd::ZipFailure, AbortReason(state)};
}

ZipStageResult runFailure(std::string reason) { return {ZipStageEnd::RunFailure, std::move(reason)}; }

class OneZip {
public:
    OneZip(RunContext& run, ZipWriter& writer, const ZipEvents& events, std::string zipBase)
        : run_(run), writer_(writer), events_(events), zipBase_(std::move(zipBase))
    {
    }

    // The volume, the diz, the nfo and the extra, each its own add.
    std::optional<ZipStageResult> addItems(const fs::path& volume)
    {
        if (auto failed = add(volume.string()))
            return failed;
        if (auto failed = addDiz())
            return failed;
        const bool extrasHere = run_.job.extraFirstZipOnly() == 0 || run_.state.zipIndex == 1;
        if (!extrasHere)
            return std::nullopt;
        if (auto aborted = stopIfAborted(run_.state))
            return aborted;
        if (!PrepareNfo(run_.job, run_.state, run_.places))
            return runFailure("cannot prepare the nfo copy of " + run_.job.nfoPath());
        if (auto failed = add(run_.places.workingNfo(run_.state.nfoFileName).string()))
            return failed;
        if (!run_.job.extraPath().empty())
            return add(ExtraFilesToProcess(run_.job));
        return std::nullopt;
    }

    // The comment tool's failures were never noticed; neither are these.
    std::optional<ZipStageResult> applyComment()
    {
        if (!run_.state.zipCommentOn)
            return std::nullopt;
        run_.view.processEvents();
        if (auto aborted = stopIfAborted(run_.state))
            return aborted;
        writer_.setComment(zipBase_, run_.state.zipCommentPath);
        return std::nullopt;
    }

private:
    std::optional<ZipStageResult> addDiz()
    {
        if (auto aborted = stopIfAborted(run_.state))
            return aborted;
        const bool written = run_.job.dizAutoNumber() ? WriteNumberedDiz(run_.job, run_.state, run_.places)
                                                      : CopyDizToWorking(run_.job, run_.places);
        if (!written)
            return runFailure("cannot write the working diz from " + run_.job.dizPath());
        return add(run_.places.workingDiz().string());
    }

    std::optional<ZipStageResult> add(const std::string& filesToProcess)
    {
        if (auto aborted = stopIfAborted(run_.state))
            return aborted;
        const int result = writer_.add(zipBase_, filesToProcess, events_);
        // An abort that came during the add, or just after its last step.
        if (auto aborted = stopIfAborted(run_.state))
            return aborted;
        if (result != 0)
            return zipFailure(filesToProcess, zipBase_, result, writer_.failureText());
        return std::nullopt;
    }

    RunContext& run_;
    ZipWriter& writer_;
    const ZipEvents& events_;
    std::string zipBase_;
};

// Whether the zip holds a true copy of the volume is checked before the
// volume goes.
std::optional<ZipStageResult> finishZip(ZipWriter& writer, const std::string& zipBase, const fs::path& volume)
{
    if (!writer.holdsCopyOf(zipBase, volume.string()))
        return ZipStageResult{ZipStageEnd::ZipFailure,
                              zipBase + ".zip does not hold a true copy of " + volume.string()};
    std::error_code ec;
    if (!fs::remove(volume, ec) || ec)
        return runFailure("cannot delete the volume " + volume.string());
    return std::nullopt;
}

// One zip from start to its volume's deletion. A zip this run began and
// could not finish is removed again (its volume stays in the work folder);
// one that was there before keeps what it held.
std::optional<ZipStageResult> zipOneVolume(RunContext& run, ZipWriter& writer, const ZipEvents& events,
                                           const std::string& zipBase, const fs::path& volume)
{
    const fs::path zipPath = zipBase + ".zip";
    std::error_code ec;
    const bool zipWasThere = fs::exists(zipPath, ec);
    OneZip zip(run, writer, events, zipBase);
    auto unfinished = zip.addItems(volume);
    if (!unfinished)
        unfinished = zip.applyComment();
    if (!unfinished)
        unfinished = stopIfAborted(run.state);
    if (!unfinished)
        unfinished = finishZip(writer, zipBase, volume);
    if (unfinished && !zipWasThere && fs::exists(volume, ec))
        fs::remove(zipPath, ec);
    return unfinished;
}

} // namespace

ZipStageResult RunZipStage(RunContext& run, const fs::path& workFolder, const std::vector<std::string>& volumes,
                           ZipWriter& writer, Clock& clock)
{
    run.view.setBusyPointer(true);
    run.view.processEvents();
    run.view.setListBarEnabled(false);
    run.view.setBusyPointer(true);

    const ZipEvents events = ProgressEvents(run.view);
    const int zipCount = run.state.zipCount;
    // Taken once: every zip of a release carries the same date, also when
    // the run passes midnight.
    const std::string dateStamp = DateStamp(run.state.launchMode, clock.now());

    for (size_t k = 0; k < volumes.size(); ++k) {
        if (auto aborted = stopIfAborted(run.state))
            return *aborted;
        run.state.zipIndex = static_cast<int16_t>(k + 1);
        const int zipIndex = run.state.zipIndex;
        const std::string number =
            ZipNumberText(zipIndex, zipCount, run.job.volumeSize(), run.state.threeDigitNumbers);
        const std::string baseName = ZipBaseName(run.job.archiveName(), dateStamp, number);
        const std::string zipBase = ZipBasePath(run.job.zipFolder(), baseName);

        run.view.setZipNameLabel(ZipNameLabel(baseName));
        run.view.setZipCountLabel(ZipCountLabel(zipIndex, zipCount));

        const fs::path volume = workFolder / volumes[k];
        if (auto unfinished = zipOneVolume(run, writer, events, zipBase, volume))
            return *unfinished;
        run.view.setProgressValue(0);
    }
    return {ZipStageEnd::Complete, {}, dateStamp};
}

} // namespace zarvo
