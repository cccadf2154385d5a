#include "run/ZipStage.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>

#include "extras/DizNumbering.h"
#include "extras/ExtraFiles.h"
#include "extras/Nfo.h"
#include "extras/SettingsFile.h"
#include "extras/ZipCommentFile.h"
#include "platform/ExceptionText.h"
#include "platform/FileCrc.h"
#include "platform/FileStamp.h"
#include "platform/LastLook.h"
#include "platform/RemoveFiles.h"
#include "platform/TextFile.h"
#include "run/ChecksumFile.h"
#include "run/RecordOfRun.h"
#include "run/RunAbort.h"
#include "run/RunProgress.h"
#include "run/RunView.h"
#include "run/VolumeOrder.h"
#include "run/ZipNames.h"
#include "zip/FirstZipEntry.h"
#include "zip/ZipEntryNames.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

ZipStageResult zipFailure(std::string reason)
{
    return {ZipStageEnd::ZipFailure, std::move(reason)};
}
ZipStageResult runFailure(std::string reason)
{
    return {ZipStageEnd::RunFailure, std::move(reason)};
}

// An abort stops the stage before its next step, whichever it is.
std::optional<ZipStageResult> stopIfAborted(const JobState& state)
{
    if (!state.run.abortRequested)
        return std::nullopt;
    return zipFailure(AbortReason(state));
}

void addFile(std::vector<ZipItem>& items, const fs::path& file)
{
    items.push_back({file.string(), file.filename().string()});
}

// A working copy takes the mode of the user's file it was made from, and
// its time too when its bytes are the user's.
void addWorkingCopy(std::vector<ZipItem>& items, const fs::path& copy, const std::string& userFile)
{
    const auto userBytes = readBytes(userFile);
    const bool changed = !userBytes || readBytes(copy) != userBytes;
    items.push_back({copy.string(), copy.filename().string(), userFile, changed});
}

// The times the working diz's and nfo's entries carry, in the record of
// the set.
struct EntryTimes {
    int64_t dizNs = 0;
    int64_t nfoNs = 0;
};

int64_t nanoseconds(const struct timespec& t)
{
    return static_cast<int64_t>(t.tv_sec) * 1000000000 + t.tv_nsec;
}

// The time a working copy's entry carries, as the writer gives it: the
// user's file's while the copy holds its bytes, else the copy's own.
int64_t entryTimeNs(const ZipItem& item)
{
    struct stat info {};
    if (!item.changedCopy && !item.madeFrom.empty() && ::stat(item.madeFrom.c_str(), &info) == 0)
        return nanoseconds(info.st_mtim);
    return ::stat(item.path.c_str(), &info) == 0 ? nanoseconds(info.st_mtim) : 0;
}

// Gives a working copy's entry the time an earlier zip's entry carried: the
// copy takes that time and the entry its copy's own.
bool giveTime(ZipItem& item, int64_t timeNs)
{
    constexpr int64_t kPerSecond = 1000000000;
    const int64_t seconds = timeNs / kPerSecond - (timeNs % kPerSecond < 0 ? 1 : 0);
    const timespec time{static_cast<time_t>(seconds), static_cast<long>(timeNs - seconds * kPerSecond)};
    const timespec times[2] = {time, time};
    item.changedCopy = true;
    return ::utimensat(AT_FDCWD, item.path.c_str(), times, 0) == 0;
}

std::optional<ZipStageResult> addExtra(const PackagingJob& job, std::vector<ZipItem>& items)
{
    const ExtraFiles extra = ListExtraFiles(job);
    if (!extra.fault.empty())
        return zipFailure(extra.fault);
    for (const auto& f : extra.files)
        addFile(items, f);
    return std::nullopt;
}

// No item may take another's place when the zip is unpacked: the volume
// would then be deleted with no true copy of it in the zip.
std::optional<ZipStageResult> refuseSharedNames(const std::vector<ZipItem>& items, const std::string& zipName)
{
    std::vector<std::string> names;
    names.reserve(items.size());
    for (const auto& item : items)
        names.push_back(item.entryName);
    const auto shared = FirstSharedEntryName(names);
    if (!shared)
        return std::nullopt;
    return zipFailure("two files of " + zipName + " have one name: " + items[shared->first].path + " and " +
                      items[shared->second].path);
}

// The diz, the nfo and the extra, made ready once for the stage: every zip
// gets the same files, as it gets the same comment; only a numbered diz
// is written again for each zip.
class ReleaseFiles {
public:
    explicit ReleaseFiles(RunContext& run)
        : run_(run)
    {
    }

    // The working copies and the extra's list, before the first zip; with
    // `kept`, their entries carry those times.
    std::optional<ZipStageResult> prepare(std::optional<EntryTimes> kept = std::nullopt)
    {
        kept_ = kept;
        if (!run_.job.dizAutoNumber())
            if (auto failed = writeDiz())
                return failed;
        if (!PrepareNfo(run_.job, run_.state, run_.places))
            return runFailure("cannot prepare the nfo copy of " + run_.job.resolved(run_.job.nfoPath()));
        addWorkingCopy(extras_, run_.places.workingNfo(run_.state.run.nfoFileName),
                       run_.job.resolved(run_.job.nfoPath()));
        if (kept_ && !giveTime(extras_.front(), kept_->nfoNs))
            return runFailure("cannot set the time of the nfo copy " + extras_.front().path + ": " +
                              std::strerror(errno));
        if (!run_.job.extraPath().empty())
            if (auto failed = addExtra(run_.job, extras_))
                return failed;
        for (ZipItem& item : extras_)
            item.sameInEveryZip = true;
        return std::nullopt;
    }

    // The current zip's files after its volume.
    std::optional<ZipStageResult> addTo(std::vector<ZipItem>& items)
    {
        if (run_.job.dizAutoNumber())
            if (auto failed = writeDiz())
                return failed;
        items.push_back(diz_.front());
        const bool extrasHere = run_.job.extraFirstZipOnly() == 0 || run_.state.run.zipIndex == 1;
        if (extrasHere)
            items.insert(items.end(), extras_.begin(), extras_.end());
        return std::nullopt;
    }

    // The times the entries of the working diz and nfo carry now.
    EntryTimes entryTimes() const { return {entryTimeNs(diz_.front()), entryTimeNs(extras_.front())}; }

private:
    std::optional<ZipStageResult> writeDiz()
    {
        const bool written = run_.job.dizAutoNumber() ? WriteNumberedDiz(run_.job, run_.state, run_.places)
                                                      : CopyDizToWorking(run_.job, run_.places);
        if (!written)
            return runFailure("cannot write the working diz from " + run_.job.resolved(run_.job.dizPath()));
        diz_.clear();
        addWorkingCopy(diz_, run_.places.workingDiz(), run_.job.resolved(run_.job.dizPath()));
        // A numbered diz is written again over the same file for each zip.
        diz_.front().sameInEveryZip = !run_.job.dizAutoNumber();
        if (kept_ && !giveTime(diz_.front(), kept_->dizNs))
            return runFailure("cannot set the time of the working diz " + diz_.front().path + ": " +
                              std::strerror(errno));
        return std::nullopt;
    }

    RunContext& run_;
    std::optional<EntryTimes> kept_; // the times a resumed set's entries carry
    std::vector<ZipItem> diz_;       // the one working diz
    std::vector<ZipItem> extras_;    // the nfo, then the extra's files
};

// The comment file's bytes, read once so that every zip gets the same; the
// file may have changed since the run's checks, so the same rule holds here.
std::optional<ZipStageResult> readComment(const JobState& state, std::string& comment)
{
    if (!state.settings.zipCommentOn)
        return std::nullopt;
    ZipCommentCheck check = CheckZipCommentFile(state.settings.zipCommentPath);
    switch (check.fault) {
    case ZipCommentFault::None:
        comment = std::move(check.bytes);
        return std::nullopt;
    case ZipCommentFault::Missing: {
        std::error_code ec;
        static_cast<void>(fs::file_size(state.settings.zipCommentPath, ec));
        return zipFailure("cannot read the zip comment " + state.settings.zipCommentPath +
                          (ec ? ": " + ec.message() : ""));
    }
    case ZipCommentFault::TooLarge:
        return zipFailure("the zip comment " + state.settings.zipCommentPath + " is longer than " +
                          std::to_string(kMaxZipCommentBytes) + " bytes");
    case ZipCommentFault::HoldsEndSignature:
        break;
    }
    return zipFailure("the zip comment " + state.settings.zipCommentPath + " holds the zip end signature PK 05 06");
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
            return runFailure("cannot delete the volume " + left.front().string());
        if (kept)
            return runFailure(*kept);
        if (!naming.result.written())
            return zipFailure(naming.result.reason);
        return std::nullopt;
    }

    static const Waiting* waitingOf(const std::vector<Waiting>& zips, const std::string& zipPath)
    {
        const auto it =
            std::find_if(zips.begin(), zips.end(), [&](const Waiting& zip) { return zip.zipPath == zipPath; });
        return it == zips.end() ? nullptr : &*it;
    }

    // The CRC its first volume's entry carries: read from the zip's first
    // header, or, for a zip that does not begin with one, that of the
    // volume the writer checked the entry against.
    std::optional<uint32_t> volumeEntryCrc(const Waiting& zip) const
    {
        if (const std::optional<uint32_t> crc = FirstEntryCrc(zip.zipPath))
            return crc;
        const FileCrc volume = Crc32OfFile(workFolder_ / volumes_[zip.first]);
        return volume.error == 0 ? std::optional<uint32_t>(volume.crc) : std::nullopt;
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
            const std::optional<uint32_t> crc = volumeEntryCrc(*zip);
            if (!crc)
                return runFailure("cannot read back the zip " + zip->zipPath + " for the record of the set in " +
                                  workFolder_.string());
            lines.push_back({static_cast<int>(zip->first + 1), zip->zipPath, now->size, now->inode, *crc,
                             zip->times.dizNs, zip->times.nfoNs});
        }
        if (lines.empty())
            return std::nullopt;
        if (const int e = AppendNamedZips(workFolder_, lines))
            return runFailure("cannot add the named zips to the record of the set in " + workFolder_.string() + ": " +
                              std::strerror(e));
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
        return zipFailure(*failed);
    if (auto failed = WriteChecksumFile(sfvPath, today, zips))
        return zipFailure(*failed);
    return std::nullopt;
}

// The files of the zips after this one, for the writer to deflate ahead,
// but for those in their zips already.
std::vector<std::string> volumesAhead(const fs::path& workFolder, const std::vector<std::string>& volumes, size_t from,
                                      const EarlyZips* early, const std::vector<bool>& zipped)
{
    std::vector<std::string> next;
    for (size_t j = from; j < volumes.size(); ++j)
        if (!(early && early->begunWith(j)) && !zipped[j])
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
        return runFailure(cannot + made.reason);
    if (const int e = WriteReleaseRecord(workFolder, *made.record))
        return runFailure(cannot + std::strerror(e));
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
        return runFailure("the volumes to finish are not those of the record of the set");
    if (run.state.run.zipCount != record.zipCount || run.state.run.threeDigitNumbers != record.threeDigitNumbers)
        return runFailure("the zip count to finish with is not the record's");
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
            return runFailure("the record of the set names no zip of the volume " + resume->record.volumes[k].name);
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
ZipWriteResult writeZip(ZipWriter& writer, EarlyZips* early, const std::vector<std::string>& volumes, size_t k,
                        size_t end, const std::vector<FileStamp>& stamps, const ZipRequest& request,
                        const ZipEvents& events)
{
    const std::optional<BegunZip> begun =
        early && end == k + 1 ? early->take(k, volumes[k], stamps.front()) : std::optional<BegunZip>();
    if (!begun)
        return writer.write(request, events);
    ZipRequest rest = request;
    rest.items.erase(rest.items.begin());
    return writer.finish(*begun, rest, events);
}

ZipStageResult zipStage(RunContext& run, const fs::path& workFolder, const std::vector<std::string>& volumes,
                        ZipWriter& writer, Clock& clock, EarlyZips* early, const ZipStageResume* resume)
{
    run.view.setBusyPointer(true);
    run.view.processEvents();
    run.view.setListBarEnabled(false);
    run.view.setBusyPointer(true);

    if (auto aborted = stopIfAborted(run.state))
        return *aborted;
    if (resume)
        if (auto refused = refuseResume(run, volumes, *resume))
            return *refused;
    const std::vector<bool> zipped = resume ? resume->zipped : std::vector<bool>(volumes.size(), false);
    std::string comment;
    if (auto failed = readComment(run.state, comment))
        return *failed;
    const std::string zipFolderPath = resume ? resume->record.zipFolder : run.job.resolved(run.job.zipFolder());
    const std::string zipFolder = ZipFolderBase(zipFolderPath);
    const std::string archiveName = run.job.archiveName();
    // Taken once: every zip of a release carries the same date, also when
    // the run passes midnight; a resumed set keeps the date of its run.
    const std::tm today = resume ? RecordedDate(resume->record) : clock.now();
    const std::string dateStamp = resume ? resume->record.dateStamp : DateStamp(run.state.session.launchMode, today);
    const bool checksums = run.state.settings.checksumFileOn;
    const fs::path sfvPath = ChecksumFilePath(zipFolderPath, ZipBaseName(archiveName, dateStamp, ""));
    if (checksums)
        if (auto refused = ChecksumFileOfAnotherUser(sfvPath))
            return zipFailure(*refused);
    const std::string zipFolderOnDisk = zipFolder.empty() ? "/" : zipFolder;
    writer.removeUnfinished(zipFolderOnDisk,
                            [&](const std::string& zipName) { return IsZipOfArchive(zipName, archiveName); });

    const ZipEvents events = ProgressEvents(run.view);
    const int zipCount = run.state.run.zipCount;
    const auto baseNameOf = [&](size_t k) {
        const int zipIndex = static_cast<int>(k + 1);
        return ZipBaseName(archiveName, dateStamp,
                           ZipNumberText(zipIndex, zipCount, run.job.volumeSize(), run.state.run.threeDigitNumbers));
    };
    const auto beginsZip = [&](size_t k) { return k == 0 || baseNameOf(k) != baseNameOf(k - 1); };
    ZipChecksums zipChecksums;
    if (auto failed = addZipsNamedBefore(resume, beginsZip, checksums ? &zipChecksums : nullptr))
        return *failed;
    WaitingZips waiting(writer, workFolder, volumes, zipFolderOnDisk, sfvPath, checksums ? &zipChecksums : nullptr,
                        events, run.view, VolumeBytes(workFolder, volumes), zipsNamedBefore(zipped, beginsZip));
    ReleaseFiles releaseFiles(run);
    if (!volumes.empty()) {
        if (auto failed = releaseFiles.prepare(keptTimes(resume)))
            return *failed;
        if (auto failed = writeRecord(run, resume, today, dateStamp, zipFolderPath, workFolder, volumes))
            return *failed;
    }

    for (size_t k = 0; k < volumes.size();) {
        if (auto aborted = stopIfAborted(run.state)) {
            if (auto failed = waiting.name())
                return *failed;
            return *aborted;
        }
        run.state.run.zipIndex = static_cast<int16_t>(k + 1);
        const std::string baseName = baseNameOf(k);
        // A set made as one archive has one zip name for every file the
        // archiver wrote: they all go into that zip.
        size_t end = k + 1;
        while (end < volumes.size() && baseNameOf(end) == baseName)
            ++end;
        if (zipped[k]) {
            k = end; // named by the run the set is resumed from
            continue;
        }

        run.view.setZipNameLabel(ZipNameLabel(baseName));
        run.view.setZipCountLabel(ZipCountLabel(run.state.run.zipIndex, zipCount));

        std::vector<ZipItem> items;
        addFile(items, workFolder / volumes[k]);
        if (auto failed = releaseFiles.addTo(items))
            return waiting.name().value_or(*failed);
        for (size_t j = k + 1; j < end; ++j)
            addFile(items, workFolder / volumes[j]);
        if (auto failed = refuseSharedNames(items, ZipNameLabel(baseName)))
            return waiting.name().value_or(*failed);

        ZipRequest request{ZipBasePath(zipFolderPath, baseName) + ".zip", items, comment,
                           volumesAhead(workFolder, volumes, end, early, zipped), true};
        std::error_code ec;
        const bool replacing = fs::exists(fs::symlink_status(request.zipPath, ec));
        const std::vector<FileStamp> stamps = stampsOf(workFolder, volumes, k, end);
        request.deleteOnceNamed = volumesToDelete(workFolder, volumes, k, stamps);
        const ZipWriteResult written = writeZip(writer, early, volumes, k, end, stamps, request, events);
        if (written.written())
            waiting.add(k, request.zipPath, replacing, stamps, releaseFiles.entryTimes());
        // An abort during the write, or after its last step: a zip written
        // whole stays, and so do its volumes.
        if (auto aborted = stopIfAborted(run.state)) {
            if (auto failed = waiting.name(written.written()))
                return *failed;
            return *aborted;
        }
        if (!written.written())
            return waiting.name().value_or(zipFailure(written.reason));

        // The writer has checked the zip against each volume in it; they go
        // once it has its name.
        if (end == volumes.size()) {
            if (auto failed = waiting.name())
                return *failed;
        } else if (waiting.full()) {
            if (auto failed = waiting.nameMeanwhile())
                return *failed;
        }
        run.view.setProgressValue(0);
        k = end;
    }
    // A resume whose last volumes were zipped before names its last zips here.
    if (auto failed = waiting.name())
        return *failed;
    // An abort heard while the last zips were named: the run does not
    // count as complete.
    if (auto aborted = stopIfAborted(run.state))
        return *aborted;
    if (checksums)
        if (auto failed = writeChecksumFile(sfvPath, today, zipChecksums))
            return *failed;
    return {ZipStageEnd::Complete, {}, dateStamp};
}

} // namespace

int ZipCompressionLevel(const PackagingJob& job)
{
    return job.zipExtra() ? 9 : 6;
}

ZipStageResult RunZipStage(RunContext& run, const fs::path& workFolder, const std::vector<std::string>& volumes,
                           ZipWriter& writer, Clock& clock, EarlyZips* early, const ZipStageResume* resume)
{
    // What the stage cannot have (memory, a thread) ends the run with its
    // reason; the volumes not zipped stay.
    try {
        return zipStage(run, workFolder, volumes, writer, clock, early, resume);
    } catch (...) {
        return runFailure("the zips cannot be made: " + CurrentExceptionText());
    }
}

} // namespace zarvo
