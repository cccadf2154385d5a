#include "run/ZipStage.h"

#include <ctime>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "platform/ExceptionText.h"
#include "platform/FileStamp.h"
#include "platform/LastLook.h"
#include "platform/RemoveFiles.h"
#include "run/ChecksumFile.h"
#include "run/RecordOfRun.h"
#include "run/ReleaseFiles.h"
#include "run/RunAbort.h"
#include "run/RunProgress.h"
#include "run/RunView.h"
#include "run/VolumeOrder.h"
#include "run/ZipNames.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// An abort stops the stage before its next step, whichever it is.
std::optional<ZipStageResult> stopIfAborted(const JobState& state)
{
    if (!state.run.abortRequested)
        return std::nullopt;
    return ZipStageResult::zipFailure(AbortReason(state));
}

// Zips written and checked, waiting for their names; a zip's volumes go
// once it is named and the last look finds both as they were. Small
// volumes' zips are named several at a time, so that the disk takes their
// syncs together, on a thread of its own while the next zips are written:
// the batch being named and the next, and no more; a full batch waits,
// the window's events going on, for the one before. After a batch that
// fails nothing more is named, and what is still waiting when the stage
// ends is removed. The zips that took their names are added to the record
// of the set before any of their volumes goes.
class WaitingZips {
public:
    WaitingZips(ZipWriter& writer, const fs::path& workFolder, const std::vector<std::string>& volumes,
                const fs::path& zipFolder, const fs::path& sfvPath, ZipChecksums* checksums, const ZipEvents& events,
                RunView& view, uint64_t volumeBytes, int namedBefore)
        : writer_(writer)
        , workFolder_(workFolder)
        , volumes_(volumes)
        , sfvPath_(sfvPath)
        , checksums_(checksums)
        , events_(events)
        , view_(view)
        , look_(zipFolder)
        , namedCount_(namedBefore)
        , volumeBytes_(volumeBytes)
    {
        view_.setZippedBytes(0, volumeBytes_);
    }
    ~WaitingZips()
    {
        // What was handed over is named, as if it had been at once.
        try {
            static_cast<void>(namedSoFar());
        } catch (...) {
        }
        writer_.discardWaiting();
    }
    WaitingZips(const WaitingZips&) = delete;
    WaitingZips& operator=(const WaitingZips&) = delete;

    // The zip of volumes[first, end), written with nameLater from the
    // volumes as `stamps` says they were before it; its working copies'
    // entries carry `times`.
    void add(size_t first, const std::string& zipPath, bool replacing, const std::vector<FileStamp>& stamps,
             EntryTimes times)
    {
        for (const FileStamp& stamp : stamps)
            bytes_ += stamp.size;
        zips_.push_back({first, zipPath, replacing, times});
    }
    bool full() const { return bytes_ >= kBytesNamedTogether || zips_.size() >= kZipsNamedTogether; }

    // Hands the waiting zips over to be named while the next are written,
    // once the batch handed over before is named; its failure, if it failed.
    std::optional<ZipStageResult> nameMeanwhile()
    {
        if (auto failed = namedWithEvents())
            return failed;
        handOver(false);
        return std::nullopt;
    }

    // Names the waiting zips, after those handed over, and deletes their
    // volumes; with keepLastVolumes the last zip's volumes stay (it was
    // written as an abort came).
    std::optional<ZipStageResult> name(bool keepLastVolumes = false)
    {
        if (auto failed = namedWithEvents())
            return failed;
        handOver(keepLastVolumes);
        return namedSoFar();
    }

private:
    // What the stage keeps of a zip until it is named; the volumes it may
    // delete travel with the zip's request.
    struct Waiting {
        size_t first = 0;
        std::string zipPath;
        bool replacing = false;
        EntryTimes times;
    };
    using Naming = std::optional<ZipStageResult>;

    void handOver(bool keepLastVolumes)
    {
        if (zips_.empty())
            return;
        handedOver_ = zips_.size();
        std::vector<Waiting> zips = std::move(zips_);
        zips_.clear();
        handedOverBytes_ = bytes_;
        bytes_ = 0;
        // The batch is named, or removed, within the task: nothing of it
        // outlives the answer.
        auto task = std::make_shared<std::packaged_task<Naming()>>(
            [this, batch = writer_.takeWaiting(), zips = std::move(zips), keepLastVolumes]() mutable -> Naming {
                const std::unique_ptr<WaitingZipBatch> mine = std::move(batch);
                return nameAndDelete(*mine, zips, keepLastVolumes);
            });
        named_ = task->get_future();
        try {
            namer_ = std::thread([task] { (*task)(); });
        } catch (...) {
            (*task)(); // no thread to be had: named here
        }
    }

    // The batch handed over, once named; the window's events are handled
    // while it is, so that Abort is heard.
    Naming namedWithEvents()
    {
        if (named_.valid())
            while (named_.wait_for(kEventsWhileNamed) != std::future_status::ready)
                if (events_.pumpEvents)
                    events_.pumpEvents();
        return namedSoFar();
    }

    Naming namedSoFar()
    {
        if (namer_.joinable())
            namer_.join();
        if (!named_.valid())
            return std::nullopt;
        Naming naming = named_.get();
        if (!naming) {
            namedCount_ += static_cast<int>(handedOver_);
            view_.setZipsNamed(namedCount_);
            namedBytes_ += handedOverBytes_;
            view_.setZippedBytes(namedBytes_, volumeBytes_);
        }
        handedOver_ = 0;
        handedOverBytes_ = 0;
        return naming;
    }

    // The zips of a batch and the volumes that go with them: those the
    // writer hands back as named, through the last look.
    Naming nameAndDelete(WaitingZipBatch& batch, const std::vector<Waiting>& zips, bool keepLastVolumes) const
    {
        const ZipNamingResult naming = batch.name();
        // What a finish needs of them is on the disk before a volume goes.
        if (auto failed = recordNamed(zips, naming.named))
            return failed;
        std::vector<fs::path> done;
        std::optional<std::string> kept;
        for (const NamedZip& named : naming.named) {
            const Waiting* zip = waitingOf(zips, named.zipPath);
            if (!zip)
                continue;
            if (zip->replacing)
                RemoveOlderChecksumFile(sfvPath_);
            if (checksums_)
                checksums_->add(named.zipPath);
            if (keepLastVolumes && zip == &zips.back())
                break;
            for (const FileToDelete& volume : named.deleteOnceNamed) {
                if (auto why = look_.whyVolumeStays(named.zipPath, named.file, volume.path, volume.checked))
                    kept = kept.value_or(*why);
                else
                    done.push_back(volume.path);
            }
        }
        if (const auto left = RemoveFiles(done); !left.empty())
            return ZipStageResult::runFailure("cannot delete the volume " + left.front().string());
        if (kept)
            return ZipStageResult::runFailure(*kept);
        if (!naming.result.written())
            return ZipStageResult::zipFailure(naming.result.reason);
        return std::nullopt;
    }

    static const Waiting* waitingOf(const std::vector<Waiting>& zips, const std::string& zipPath)
    {
        const auto it =
            std::find_if(zips.begin(), zips.end(), [&](const Waiting& zip) { return zip.zipPath == zipPath; });
        return it == zips.end() ? nullptr : &*it;
    }

    Naming recordNamed(const std::vector<Waiting>& zips, const std::vector<NamedZip>& named) const
    {
        std::vector<RecordedZip> lines;
        for (const NamedZip& zipNamed : named) {
            const Waiting* zip = waitingOf(zips, zipNamed.zipPath);
            if (!zip)
                continue;
            // A zip that is no longer the file written at its name keeps its
            // volumes (the last look says why): a finish makes it again.
            const std::optional<FileStamp> now = StampOf(zip->zipPath);
            if (!now || !now->sameFile(zipNamed.file))
                continue;
            lines.push_back({static_cast<int>(zip->first + 1), zip->zipPath, now->size, now->inode,
                             zipNamed.firstEntryCrc, zip->times.dizNs, zip->times.nfoNs});
        }
        if (lines.empty())
            return std::nullopt;
        if (const int e = AppendNamedZips(workFolder_, lines))
            return ZipStageResult::runFailure("cannot add the named zips to the record of the set in " +
                                              workFolder_.string() + ": " + std::strerror(e));
        return std::nullopt;
    }

    static constexpr std::chrono::milliseconds kEventsWhileNamed{25};

    ZipWriter& writer_;
    const fs::path& workFolder_;
    const std::vector<std::string>& volumes_;
    const fs::path& sfvPath_;
    ZipChecksums* checksums_; // added to by one batch after another
    const ZipEvents& events_;
    RunView& view_; // told how many zips have their names
    ZipFolderLook look_;
    std::vector<Waiting> zips_;
    uint64_t bytes_ = 0;
    std::future<Naming> named_;    // the batch handed over
    size_t handedOver_ = 0;        // the zips in it
    uint64_t handedOverBytes_ = 0; // their volumes' bytes
    int namedCount_;
    uint64_t namedBytes_ = 0; // the volumes' in zips named
    uint64_t volumeBytes_;    // all volumes'

    std::thread namer_;
};

std::optional<ZipStageResult> writeChecksumFile(const fs::path& sfvPath, const std::tm& today, ZipChecksums& checksums)
{
    std::vector<ZipChecksum> zips;
    if (auto failed = checksums.collect(zips))
        return ZipStageResult::zipFailure(*failed);
    if (auto failed = WriteChecksumFile(sfvPath, today, zips))
        return ZipStageResult::zipFailure(*failed);
    return std::nullopt;
}

// The files of the zips after this one, for the writer to deflate ahead,
// but for those in their zips already.
std::vector<std::string> volumesAhead(const fs::path& workFolder, const std::vector<std::string>& volumes, size_t from,
                                      const EarlyZips& early, const std::vector<bool>& zipped)
{
    std::vector<std::string> next;
    for (size_t j = from; j < volumes.size(); ++j)
        if (!early.begunWith(j) && !zipped[j])
            next.push_back((workFolder / volumes[j]).string());
    return next;
}

// The record of the set, written once the release files are read and
// before the first zip; a resumed set has its record.
std::optional<ZipStageResult> writeRecord(const RunContext& run, const ZipStageResume* resume, const std::tm& today,
                                          const std::string& dateStamp, const std::string& zipFolder,
                                          const fs::path& workFolder, const std::vector<std::string>& volumes)
{
    if (resume)
        return std::nullopt;
    const std::string cannot = "cannot write the record of the set in " + workFolder.string() + ": ";
    const RecordOfRunMade made = RecordOfRun(run, today, dateStamp, zipFolder, workFolder, volumes);
    if (!made.record)
        return ZipStageResult::runFailure(cannot + made.reason);
    if (const int e = WriteReleaseRecord(workFolder, *made.record))
        return ZipStageResult::runFailure(cannot + std::strerror(e));
    return std::nullopt;
}

// A resume goes on with the set the record describes, under the counts the
// run had: anything else would make other zips than those already made.
std::optional<ZipStageResult> refuseResume(const RunContext& run, const std::vector<std::string>& volumes,
                                           const ZipStageResume& resume)
{
    const ReleaseRecord& record = resume.record;
    const bool sameVolumes =
        volumes.size() == record.volumes.size() && resume.zipped.size() == volumes.size() &&
        std::equal(volumes.begin(), volumes.end(), record.volumes.begin(),
                   [](const std::string& name, const RecordedVolume& recorded) { return name == recorded.name; });
    if (!sameVolumes)
        return ZipStageResult::runFailure("the volumes to finish are not those of the record of the set");
    if (run.state.run.zipCount != record.zipCount || run.state.run.threeDigitNumbers != record.threeDigitNumbers)
        return ZipStageResult::runFailure("the zip count to finish with is not the record's");
    return std::nullopt;
}

// The times of the entries of the last zip the run named, for the zips a
// resume makes; nothing when it named none.
std::optional<EntryTimes> keptTimes(const ZipStageResume* resume)
{
    if (!resume || resume->record.named.empty())
        return std::nullopt;
    const RecordedZip& last = resume->record.named.back();
    return EntryTimes{last.dizTimeNs, last.nfoTimeNs};
}

// The zips a resumed set has already, counted among those named.
int zipsNamedBefore(const std::vector<bool>& zipped, const std::function<bool(size_t)>& beginsZip)
{
    int count = 0;
    for (size_t k = 0; k < zipped.size(); ++k)
        count += zipped[k] && beginsZip(k) ? 1 : 0;
    return count;
}

// The checksum file covers every zip of the release: first those the run
// named, in their order, as the record names them. A zip of several
// volumes has the number of its first.
std::optional<ZipStageResult> addZipsNamedBefore(const ZipStageResume* resume,
                                                 const std::function<bool(size_t)>& beginsZip, ZipChecksums* checksums)
{
    if (!resume || !checksums)
        return std::nullopt;
    const auto& named = resume->record.named;
    for (size_t k = 0; k < resume->zipped.size(); ++k) {
        if (!resume->zipped[k] || !beginsZip(k))
            continue;
        const auto zip = std::find_if(named.rbegin(), named.rend(),
                                      [k](const RecordedZip& z) { return z.index == static_cast<int>(k + 1); });
        if (zip == named.rend())
            return ZipStageResult::runFailure("the record of the set names no zip of the volume " +
                                              resume->record.volumes[k].name);
        checksums->add(zip->path);
    }
    return std::nullopt;
}

// The volumes as they are before their zip is made of them: what the last
// look before their delete compares them with. One that is not there keeps
// no stamp of a file, and stays.
std::vector<FileStamp> stampsOf(const fs::path& workFolder, const std::vector<std::string>& volumes, size_t k,
                                size_t end)
{
    std::vector<FileStamp> stamps;
    for (size_t j = k; j < end; ++j)
        stamps.push_back(StampOf(workFolder / volumes[j]).value_or(FileStamp{}));
    return stamps;
}

// The volumes of a zip from volumes[k] on, with the stamps they had before
// it was made: what its delete may take once it is named.
std::vector<FileToDelete> volumesToDelete(const fs::path& workFolder, const std::vector<std::string>& volumes, size_t k,
                                          const std::vector<FileStamp>& stamps)
{
    std::vector<FileToDelete> files;
    for (size_t j = 0; j < stamps.size(); ++j)
        files.push_back({(workFolder / volumes[k + j]).string(), stamps[j]});
    return files;
}

// The zip of volumes[k, end): finished when it was begun with its volume
// while the archiver wrote (and the volume is as it was then), else
// written whole; the same zip either way.
ZipWriteResult writeZip(ZipWriter& writer, EarlyZips& early, const std::vector<std::string>& volumes, size_t k,
                        size_t end, const std::vector<FileStamp>& stamps, const ZipRequest& request,
                        const ZipEvents& events)
{
    const std::optional<BegunZip> begun =
        end == k + 1 ? early.take(k, volumes[k], stamps.front()) : std::optional<BegunZip>();
    if (!begun)
        return writer.write(request, events);
    ZipRequest rest = request;
    rest.items.erase(rest.items.begin());
    return writer.finish(*begun, rest, events);
}

// One run of the stage, step by step: the checks and the release files
// before the first zip, one zip after another, the names of the last ones
// and the checksum file. Not copied: the waiting zips hold its members.
class StageRun {
public:
    StageRun(RunContext& run, const fs::path& workFolder, const std::vector<std::string>& volumes, ZipWriter& writer,
             Clock& clock, EarlyZips& early, const ZipStageResume* resume)
        : run_(run)
        , workFolder_(workFolder)
        , volumes_(volumes)
        , writer_(writer)
        , clock_(clock)
        , early_(early)
        , resume_(resume)
        , releaseFiles_(run)
    {
    }
    StageRun(const StageRun&) = delete;
    StageRun& operator=(const StageRun&) = delete;

    ZipStageResult run()
    {
        if (auto stopped = checkBeforeZips())
            return *stopped;
        if (auto stopped = prepareZips())
            return *stopped;
        for (size_t k = 0; k < volumes_.size();) {
            if (auto aborted = stopIfAborted(run_.state))
                return stopAfterAbort(*aborted);
            run_.state.run.zipIndex = static_cast<int16_t>(k + 1);
            const size_t end = endOfZip(k);
            // A zip named by the run the set is resumed from is not made again.
            if (!zipped_[k])
                if (auto ended = zipOne(k, end))
                    return *ended;
            k = end;
        }
        return finish();
    }

private:
    // What a zip can be made with at all, before anything is written: the
    // resume's set, the comment, the date and the checksum file's place.
    std::optional<ZipStageResult> checkBeforeZips()
    {
        run_.view.setBusyPointer(true);
        run_.view.processEvents();
        run_.view.setListBarEnabled(false);

        if (auto aborted = stopIfAborted(run_.state))
            return aborted;
        if (resume_)
            if (auto refused = refuseResume(run_, volumes_, *resume_))
                return refused;
        zipped_ = resume_ ? resume_->zipped : std::vector<bool>(volumes_.size(), false);
        if (auto failed = ReadZipComment(run_.state, comment_))
            return failed;
        takeDateAndPlaces();
        if (checksums_)
            if (auto refused = ChecksumFileOfAnotherUser(sfvPath_))
                return ZipStageResult::zipFailure(*refused);
        return std::nullopt;
    }

    // Taken once: every zip of a release carries the same date, also when
    // the run passes midnight; a resumed set keeps the date and the zip
    // folder of its run.
    void takeDateAndPlaces()
    {
        zipFolderPath_ = resume_ ? resume_->record.zipFolder : run_.job.resolved(run_.job.zipFolder());
        const std::string zipFolder = ZipFolderBase(zipFolderPath_);
        zipFolderOnDisk_ = zipFolder.empty() ? "/" : zipFolder;
        archiveName_ = run_.job.archiveName();
        today_ = resume_ ? RecordedDate(resume_->record) : clock_.now();
        dateStamp_ = resume_ ? resume_->record.dateStamp : DateStamp(run_.state.session.launchMode, today_);
        checksums_ = run_.state.settings.checksumFileOn;
        sfvPath_ = ChecksumFilePath(zipFolderPath_, ZipBaseName(archiveName_, dateStamp_, ""));
    }

    // What an interrupted run left goes, the zips named before are counted,
    // and the release files and the record of the set are made ready.
    std::optional<ZipStageResult> prepareZips()
    {
        writer_.removeUnfinished(zipFolderOnDisk_,
                                 [this](const std::string& zipName) { return IsZipOfArchive(zipName, archiveName_); });
        events_ = ProgressEvents(run_.view);
        zipCount_ = run_.state.run.zipCount;
        const auto beginsZip = [this](size_t k) { return beginsAZip(k); };
        ZipChecksums* checksums = checksums_ ? &zipChecksums_ : nullptr;
        if (auto failed = addZipsNamedBefore(resume_, beginsZip, checksums))
            return failed;
        waiting_.emplace(writer_, workFolder_, volumes_, zipFolderOnDisk_, sfvPath_, checksums, events_, run_.view,
                         VolumeBytes(workFolder_, volumes_), zipsNamedBefore(zipped_, beginsZip));
        if (volumes_.empty())
            return std::nullopt;
        if (auto failed = releaseFiles_.prepare(keptTimes(resume_)))
            return failed;
        return writeRecord(run_, resume_, today_, dateStamp_, zipFolderPath_, workFolder_, volumes_);
    }

    std::string baseNameOf(size_t k) const
    {
        const int zipIndex = static_cast<int>(k + 1);
        return ZipBaseName(archiveName_, dateStamp_,
                           ZipNumberText(zipIndex, zipCount_, run_.job.volumeSize(), run_.state.run.threeDigitNumbers));
    }
    bool beginsAZip(size_t k) const { return k == 0 || baseNameOf(k) != baseNameOf(k - 1); }

    // A set made as one archive has one zip name for every file the
    // archiver wrote: they all go into that zip.
    size_t endOfZip(size_t k) const
    {
        const std::string baseName = baseNameOf(k);
        size_t end = k + 1;
        while (end < volumes_.size() && baseNameOf(end) == baseName)
            ++end;
        return end;
    }

    // The zip of volumes[k, end), written and handed to be named; what
    // ends the stage, if anything does.
    std::optional<ZipStageResult> zipOne(size_t k, size_t end)
    {
        const std::string baseName = baseNameOf(k);
        run_.view.setZipNameLabel(ZipNameLabel(baseName));
        run_.view.setZipCountLabel(ZipCountLabel(run_.state.run.zipIndex, zipCount_));

        std::vector<ZipItem> items;
        if (auto failed = itemsOf(k, end, items))
            return waiting_->name().value_or(*failed);

        ZipRequest request{ZipBasePath(zipFolderPath_, baseName) + ".zip", items, comment_,
                           volumesAhead(workFolder_, volumes_, end, early_, zipped_), true};
        std::error_code ec;
        const bool replacing = fs::exists(fs::symlink_status(request.zipPath, ec));
        const std::vector<FileStamp> stamps = stampsOf(workFolder_, volumes_, k, end);
        request.deleteOnceNamed = volumesToDelete(workFolder_, volumes_, k, stamps);
        const ZipWriteResult written = writeZip(writer_, early_, volumes_, k, end, stamps, request, events_);
        if (written.written())
            waiting_->add(k, request.zipPath, replacing, stamps, releaseFiles_.entryTimes());
        // An abort during the write, or after its last step: a zip written
        // whole stays, and so do its volumes.
        if (auto aborted = stopIfAborted(run_.state))
            return stopAfterAbort(*aborted, written.written());
        if (!written.written())
            return waiting_->name().value_or(ZipStageResult::zipFailure(written.reason));

        // The writer has checked the zip against each volume in it; they go
        // once it has its name.
        if (auto failed = end == volumes_.size() ? waiting_->name() : nameWhenFull())
            return failed;
        run_.view.setProgressValue(0);
        return std::nullopt;
    }

    // The items of the zip of volumes[k, end): its first volume, the
    // release files, the rest of its volumes. The writer refuses two of
    // one name.
    std::optional<ZipStageResult> itemsOf(size_t k, size_t end, std::vector<ZipItem>& items)
    {
        items.push_back(FileItem(workFolder_ / volumes_[k]));
        if (auto failed = releaseFiles_.addTo(items))
            return failed;
        for (size_t j = k + 1; j < end; ++j)
            items.push_back(FileItem(workFolder_ / volumes_[j]));
        return std::nullopt;
    }

    std::optional<ZipStageResult> nameWhenFull() { return waiting_->full() ? waiting_->nameMeanwhile() : std::nullopt; }

    // After an abort, the zips written are named before the stage stops;
    // with keepLastVolumes those of the last zip stay.
    ZipStageResult stopAfterAbort(const ZipStageResult& aborted, bool keepLastVolumes = false)
    {
        return waiting_->name(keepLastVolumes).value_or(aborted);
    }

    ZipStageResult finish()
    {
        // A resume whose last volumes were zipped before names its last zips here.
        if (auto failed = waiting_->name())
            return *failed;
        // An abort heard while the last zips were named: the run does not
        // count as complete.
        if (auto aborted = stopIfAborted(run_.state))
            return *aborted;
        if (checksums_)
            if (auto failed = writeChecksumFile(sfvPath_, today_, zipChecksums_))
                return *failed;
        return {ZipStageEnd::Complete, {}, dateStamp_};
    }

    RunContext& run_;
    const fs::path& workFolder_;
    const std::vector<std::string>& volumes_;
    ZipWriter& writer_;
    Clock& clock_;
    EarlyZips& early_;
    const ZipStageResume* resume_;

    std::vector<bool> zipped_; // per volume: its zip is made already
    std::string comment_;
    std::string zipFolderPath_;
    std::string zipFolderOnDisk_;
    std::string archiveName_;
    std::tm today_{};
    std::string dateStamp_;
    bool checksums_ = false;
    fs::path sfvPath_;
    ZipEvents events_;
    int zipCount_ = 0;
    ZipChecksums zipChecksums_;
    ReleaseFiles releaseFiles_;
    // Last: what it names on its way out adds to the checksums above.
    std::optional<WaitingZips> waiting_;
};

} // namespace

int ZipCompressionLevel(const PackagingJob& job)
{
    return job.zipExtra() ? 9 : 6;
}

ZipStage::ZipStage(RunContext& run, ZipWriter& writer, Clock& clock)
    : run_(run)
    , writer_(writer)
    , clock_(clock)
    , early_(run, writer)
{
}

VolumeWatch ZipStage::earlyZips()
{
    return {[this](const fs::path& workFolder, const std::string& archiveFileName) {
                early_.start(workFolder, archiveFileName);
            },
            [this](const std::function<void()>& pumpEvents) { early_.poll(pumpEvents); }};
}

void ZipStage::discardEarlyZips()
{
    early_.discardAll();
}

ZipStageResult ZipStage::run(const fs::path& workFolder, const std::vector<std::string>& volumes,
                             const ZipStageResume* resume)
{
    ZipStageResult result;
    // What the stage cannot have (memory, a thread) ends the run with its
    // reason; the volumes not zipped stay.
    try {
        result = StageRun(run_, workFolder, volumes, writer_, clock_, early_, resume).run();
    } catch (...) {
        result = ZipStageResult::runFailure("the zips cannot be made: " + CurrentExceptionText());
    }
    // No unfinished zip outlives the stage, whichever way it ended.
    early_.discardAll();
    return result;
}

} // namespace zarvo
