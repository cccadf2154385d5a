#include "run/ZipStage.h"

#include <optional>
#include <system_error>

#include "extras/DizNumbering.h"
#include "extras/Nfo.h"
#include "run/RunProgress.h"
#include "run/ZipNames.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

ZipStageResult zipFailure(const std::string& item, const std::string& zipBase, int result)
{
    return {ZipStageEnd::ZipFailure,
            "adding " + item + " to " + zipBase + ".zip failed (" + std::to_string(result) + ")"};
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
        if (!PrepareNfo(run_.job, run_.state, run_.places))
            return runFailure("cannot prepare the nfo copy of " + run_.job.nfoPath());
        if (auto failed = add(run_.places.workingNfo(run_.state.nfoFileName).string()))
            return failed;
        if (!run_.job.extraPath().empty())
            return add(ExtraFilesToProcess(run_.job));
        return std::nullopt;
    }

    // The comment tool's failures were never noticed; neither are these.
    void applyComment()
    {
        if (!run_.state.zipCommentOn)
            return;
        run_.view.processEvents();
        writer_.setComment(zipBase_, run_.state.zipCommentPath);
    }

private:
    std::optional<ZipStageResult> addDiz()
    {
        const bool written = run_.job.dizAutoNumber() ? WriteNumberedDiz(run_.job, run_.state, run_.places)
                                                      : CopyDizToWorking(run_.job, run_.places);
        if (!written)
            return runFailure("cannot write the working diz from " + run_.job.dizPath());
        return add(run_.places.workingDiz().string());
    }

    std::optional<ZipStageResult> add(const std::string& filesToProcess)
    {
        const int result = writer_.add(zipBase_, filesToProcess, events_);
        if (result != 0)
            return zipFailure(filesToProcess, zipBase_, result);
        return std::nullopt;
    }

    RunContext& run_;
    ZipWriter& writer_;
    const ZipEvents& events_;
    std::string zipBase_;
};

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
        run.state.zipIndex = static_cast<int16_t>(k + 1);
        const int zipIndex = run.state.zipIndex;
        const std::string number =
            ZipNumberText(zipIndex, zipCount, run.job.volumeSize(), run.state.threeDigitNumbers);
        const std::string baseName = ZipBaseName(run.job.archiveName(), dateStamp, number);
        const std::string zipBase = ZipBasePath(run.job.zipFolder(), baseName);

        run.view.setZipNameLabel(ZipNameLabel(baseName));
        run.view.setZipCountLabel(ZipCountLabel(zipIndex, zipCount));

        const fs::path volume = workFolder / volumes[k];
        OneZip zip(run, writer, events, zipBase);
        if (auto failed = zip.addItems(volume))
            return *failed;
        zip.applyComment();

        // The volume goes only when its zip holds a true copy of it.
        if (!writer.holdsCopyOf(zipBase, volume.string()))
            return {ZipStageEnd::ZipFailure, zipBase + ".zip does not hold a true copy of " + volume.string()};
        std::error_code ec;
        if (!fs::remove(volume, ec) || ec)
            return runFailure("cannot delete the volume " + volume.string());
        run.view.setProgressValue(0);
    }
    return {ZipStageEnd::Complete, {}, dateStamp};
}

} // namespace zarvo
