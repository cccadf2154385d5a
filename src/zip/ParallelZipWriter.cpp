#include "zip/ParallelZipWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <optional>
#include <set>
#include <system_error>
#include <vector>

#include "platform/DurableFile.h"
#include "platform/ExceptionText.h"
#include "platform/ReadOnlyFile.h"
#include "zip/ParallelDeflate.h"
#include "zip/RepeatedEntries.h"
#include "zip/UnfinishedZip.h"
#include "zip/ZipCheck.h"
#include "zip/ZipEntryNames.h"
#include "zip/ZipFormat.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

constexpr auto kPumpInterval = std::chrono::milliseconds(25);
// What a stored entry is copied in, by one worker each: a floppy's volume
// is one copy, a large one is copied side by side.
constexpr uint64_t kCopyPiece = 8 * 1024 * 1024;

std::string systemText(int error)
{
    return std::generic_category().message(error);
}

std::string readText(int error)
{
    if (error == ReadOnlyFile::kEndedEarly)
        return "it got shorter while it was read";
    if (error == ReadOnlyFile::kReplaced)
        return "it was removed or replaced while it was read";
    return systemText(error);
}

// An errno, or the unfinished zip's own fault.
std::string zipFileText(int error)
{
    if (error == UnfinishedZip::kReplaced)
        return "it is not the file that was written and checked";
    return systemText(error);
}

std::string bareName(const std::string& path)
{
    return fs::path(path).filename().string();
}

std::string blockFailureText(const ParallelDeflate::Block& block)
{
    if (block.readError != 0)
        return readText(block.readError);
    return block.thrown.empty() ? std::string("deflate failed") : block.thrown;
}

// The mode and time of an item's entry; a user's file that cannot be read
// any more leaves the working copy's own.
void setAttributes(ZipEntryRecord& r, const ZipItem& item, const ReadOnlyFile& source)
{
    struct stat user {};
    const bool fromUser = !item.madeFrom.empty() && ::stat(item.madeFrom.c_str(), &user) == 0;
    const uint32_t mode = fromUser ? static_cast<uint32_t>(user.st_mode) : source.mode();
    r.mode = S_IFREG | (mode & 07777);
    SetEntryTime(r, fromUser && !item.changedCopy ? user.st_mtime : source.modified());
}

// Status when the completion of the item changes; the window's events
// (which repaint it) at most every kPumpInterval, also across zips, the
// writer's first at once: often enough for the bar and the Abort button,
// and not once per small item or per floppy's zip.
class Pump {
public:
    Pump(const ZipEvents& events, const std::atomic<bool>& abortRequested,
         std::chrono::steady_clock::time_point& lastPump)
        : events_(events)
        , abortRequested_(abortRequested)
        , lastPump_(lastPump)
    {
    }

    void beginItem(uint64_t size)
    {
        size_ = size;
        completion_ = -1;
    }

    // False when an abort was asked for.
    bool progress(uint64_t done)
    {
        const int now = size_ == 0 ? 100 : static_cast<int>(done * 100 / size_);
        if (now != completion_) {
            completion_ = now;
            if (events_.status)
                events_.status(now);
        }
        return pump();
    }

    bool stillWanted() const { return !abortRequested_; }

    bool pump()
    {
        const auto clock = std::chrono::steady_clock::now();
        if (lastPump_ == std::chrono::steady_clock::time_point{} || clock - lastPump_ >= kPumpInterval) {
            lastPump_ = clock;
            if (events_.pumpEvents)
                events_.pumpEvents();
        }
        return !abortRequested_;
    }

private:
    const ZipEvents& events_;
    const std::atomic<bool>& abortRequested_;
    uint64_t size_ = 0;
    int completion_ = -1;
    std::chrono::steady_clock::time_point& lastPump_;
};

} // namespace

// One zip from its first byte to its rename: at once (run), or begun with
// its first items and completed later.
class OneZipWrite {
public:
    OneZipWrite(const ZipRequest& request, const ZipEvents& events, WorkerPool& pool, int level,
                const std::atomic<bool>& abortRequested, const std::function<void(uint64_t)>& observer,
                const ParallelZipWriter::FileOpener& opener, std::deque<ParallelZipWriter::StartedAhead>& ahead,
                RepeatedEntries& repeats, std::chrono::steady_clock::time_point& lastPump)
        : request_(request)
        , events_(events)
        , pool_(pool)
        , level_(level)
        , out_(request.zipPath, observer)
        , pump_(events_, abortRequested, lastPump)
        , opener_(opener)
        , ahead_(ahead)
        , repeats_(repeats)
    {
    }

    ZipWriteResult run()
    {
        if (auto r = refuseComment(request_.comment); !r.written())
            return r;
        if (auto r = start(); !r.written())
            return r;
        return complete({request_.zipPath, {}, request_.comment, request_.followedBy, request_.nameLater,
                         request_.deleteOnceNamed},
                        events_);
    }

    // Creates the unfinished file and writes the request's items into it.
    ZipWriteResult start()
    {
        if (auto r = refuseSharedNames(request_.items); !r.written())
            return r;
        if (const int e = out_.create())
            return zipFailure(e);
        check_ = std::make_unique<ZipCheck>(pool_, out_.fd());
        return addItems(request_.items);
    }

    // Waits for the copies and checks of everything written so far.
    ZipWriteResult checked()
    {
        if (auto r = reopened(); !r.written())
            return r;
        if (auto r = copied(true); !r.written())
            return r;
        if (const std::string fault = check_->finish(); !fault.empty())
            return failed(zipName() + " " + fault);
        return {};
    }

    // Waits for the copies handed to the workers (and so for the checks
    // before them); with `always`, for the checks too.
    ZipWriteResult copied(bool always = false)
    {
        if (!copying_ && !always)
            return {};
        while (!check_->waitFor(kPumpInterval))
            if (!pump_.pump())
                return aborted();
        copying_ = false;
        return copyFaultResult();
    }

    ZipWriteResult copyFaultResult() const
    {
        if (const auto [file, error] = check_->copyFault(); error != 0)
            return failed("cannot add " + file + " to " + zipName() + ": " + readText(error));
        return {};
    }

    // A zip that waits (begun, or for its name) holds no descriptor: once
    // its checks are done its file is closed, to be opened again by name
    // as that same file. A zip whose checks an abort cut short stays open.
    void park()
    {
        // The checks read the file: they end first (their faults count
        // when the zip is finished).
        if (out_.fd() < 0 || copied(true).status == ZipWriteResult::Status::Aborted)
            return;
        static_cast<void>(out_.close());
    }

    // After start: the rest's items, the directory with its comment, the
    // checks of the whole zip and its name.
    ZipWriteResult complete(const ZipRequest& rest, const ZipEvents& events)
    {
        events_ = events;
        if (auto r = reopened(); !r.written())
            return r;
        request_.zipPath = rest.zipPath;
        request_.comment = rest.comment;
        request_.followedBy = rest.followedBy;
        request_.nameLater = rest.nameLater;
        request_.deleteOnceNamed = rest.deleteOnceNamed;
        if (auto r = refuseComment(rest.comment); !r.written())
            return r;
        if (auto r = refuseSharedNames(rest.items); !r.written())
            return r;
        if (auto r = addItems(rest.items); !r.written())
            return r;
        startNext();
        if (auto r = writeDirectory(); !r.written())
            return r;
        out_.startWriteback();
        if (auto r = checked(); !r.written())
            return r;
        rememberRepeated();
        if (!pump_.stillWanted())
            return aborted();
        if (request_.nameLater)
            return {};
        if (const int e = out_.finishAs(request_.zipPath))
            return namingFailure(e);
        return {};
    }

    // For a zip written with nameLater: its bytes to the disk, then its name.
    ZipWriteResult syncToDisk()
    {
        if (const int e = out_.syncToDisk())
            return namingFailure(e);
        return {};
    }
    ZipWriteResult takeName()
    {
        if (const int e = out_.takeName(request_.zipPath))
            return namingFailure(e);
        return {};
    }
    const std::string& zipPath() const { return request_.zipPath; }
    ZipWriteResult namingFailure(int error) const
    {
        return failed("cannot name the finished zip " + zipName() + ": " + zipFileText(error));
    }
    NamedZip named() const { return {request_.zipPath, out_.identity(), request_.deleteOnceNamed}; }

    const std::vector<ZipItem>& firstItems() const { return request_.items; }
    bool copyFailed() const { return check_ && check_->copyFault().second != 0; }

    // The events of a step still to come; none between steps.
    void setEvents(const ZipEvents& events) { events_ = events; }
    const std::string& unfinishedPath() const { return out_.path(); }

private:
    ZipWriteResult reopened()
    {
        if (out_.fd() >= 0)
            return {};
        if (const int e = out_.reopen())
            return zipFailure(e);
        check_->setZipFd(out_.fd());
        return {};
    }

    ZipWriteResult refuseComment(const std::string& comment) const
    {
        if (comment.size() > kMaxZipCommentLength)
            return failed("the zip comment has " + std::to_string(comment.size()) + " bytes, more than a zip can hold");
        return {};
    }

    ZipWriteResult addItems(const std::vector<ZipItem>& items)
    {
        for (const ZipItem& item : items)
            if (ZipWriteResult r = addItem(item); !r.written())
                return r;
        return {};
    }

    // Each entry is checked against its own file; an entry that another of
    // its name replaces on unpacking would pass that check and be lost.
    // The items come after those already written, the request's first.
    ZipWriteResult refuseSharedNames(const std::vector<ZipItem>& items) const
    {
        std::vector<const ZipItem*> all;
        for (size_t i = 0; i < records_.size() && i < request_.items.size(); ++i)
            all.push_back(&request_.items[i]);
        for (const ZipItem& item : items)
            all.push_back(&item);
        std::vector<std::string> names;
        names.reserve(all.size());
        for (const ZipItem* item : all)
            names.push_back(item->entryName);
        if (const auto shared = FirstSharedEntryName(names))
            return failed("two files of " + zipName() + " have one name: " + all[shared->first]->path + " and " +
                          all[shared->second]->path);
        return {};
    }

    ZipWriteResult addItem(const ZipItem& item)
    {
        // A copy still running ends first: a full disk names the file
        // whose copy met it.
        if (auto r = copied(); !r.written())
            return r;
        if (events_.adding)
            events_.adding(item.path);
        std::optional<FileIdentity> identity;
        if (item.sameInEveryZip) {
            if (const RepeatedEntries::Entry* again = repeats_.find(item, level_, out_.size()))
                return addAgain(*again);
            identity = IdentityOf(item.path); // before its first read
        }
        std::shared_ptr<const ReadOnlyFile> source;
        std::unique_ptr<ParallelDeflate> deflate;
        takeStartedAhead(item.path, source, deflate);
        if (!deflate) {
            source = open(item.path);
            if (!source->isOpen())
                return itemFailure(item, readText(source->error()));
            deflate = std::make_unique<ParallelDeflate>(pool_, level_);
            deflate->start(source, true);
        }

        ZipEntryRecord r;
        r.name = item.entryName;
        r.flags = ZipEntryFlags(level_, r.name);
        setAttributes(r, item, *source);
        r.zip64 = NeedsZip64Sizes(source->size());
        r.localHeaderOffset = out_.size();
        if (const int e = out_.append(LocalHeader(r)))
            return itemFailure(item, systemText(e));
        const uint64_t dataOffset = out_.size();

        check_->beginEntry(source, item.entryName);
        pump_.beginItem(source->size());
        if (!pump_.progress(0))
            return aborted();
        if (auto written = writeData(item, r, *deflate, *source, true); !written.written())
            return written;
        if (r.stored && r.compressedSize < r.size) {
            // Stored from the first block on, but the rest shrank: deflated
            // after all, in a second pass.
            check_->restartEntry();
            if (const int e = out_.cutTo(dataOffset))
                return itemFailure(item, systemText(e));
            deflate = std::make_unique<ParallelDeflate>(pool_, level_);
            deflate->start(source);
            if (auto written = writeData(item, r, *deflate, *source, false); !written.written())
                return written;
        }
        if (!r.stored && r.compressedSize >= r.size)
            if (auto stored = writeStored(item, r, dataOffset); !stored.written())
                return stored;

        const std::string header = LocalHeader(r);
        if (const int e = out_.writeAt(r.localHeaderOffset, header.data(), header.size()))
            return itemFailure(item, systemText(e));
        check_->expectBytes(r.localHeaderOffset, header);
        check_->endEntry(r.crc, r.size);
        // Stored when deflate would not shrink it: never more than its size.
        if (identity && r.size <= RepeatedEntries::kMostBytes)
            toRemember_.push_back({item, *identity, records_.size()});
        records_.push_back(std::move(r));
        return {};
    }

    // An entry made for an earlier zip, of a file that has not changed
    // since: its bytes as they were, read back like the zip's own headers.
    ZipWriteResult addAgain(const RepeatedEntries::Entry& again)
    {
        pump_.beginItem(again.record.size);
        if (!pump_.progress(0))
            return aborted();
        ZipEntryRecord r = again.record;
        r.localHeaderOffset = out_.size();
        if (const int e = out_.append(again.bytes.data(), again.bytes.size()))
            return zipFailure(e);
        check_->expectBytes(r.localHeaderOffset, again.bytes);
        records_.push_back(std::move(r));
        if (!pump_.progress(again.record.size))
            return aborted();
        return {};
    }

    // The entries of files that go into every zip, once this zip has
    // checked out against them.
    void rememberRepeated()
    {
        for (const Remembered& m : toRemember_) {
            const ZipEntryRecord& r = records_[m.record];
            std::string bytes(LocalHeader(r).size() + r.compressedSize, '\0');
            if (!ReadAllAt(out_.fd(), r.localHeaderOffset, bytes.data(), bytes.size()))
                continue;
            repeats_.remember(m.item, level_, m.file, {r, std::move(bytes)});
        }
        toRemember_.clear();
    }

    // The entry's data from its deflated blocks. A file of one block whose
    // deflated form is not smaller is stored at once. When a larger file's
    // first block does not shrink (already compressed data) its bytes are
    // written stored while the deflate goes on; r.compressedSize then holds
    // the deflated size, for the caller to decide.
    ZipWriteResult writeData(const ZipItem& item, ZipEntryRecord& r, ParallelDeflate& deflate,
                             const ReadOnlyFile& source, bool mayStoreFirst)
    {
        const bool oneBlock = source.size() <= deflate.blockSize();
        r.stored = false;
        r.size = 0;
        r.compressedSize = 0;
        r.crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
        while (!deflate.allTaken()) {
            if (const auto block = deflate.next(kPumpInterval)) {
                if (block->failed)
                    return itemFailure(item, blockFailureText(*block));
                const bool shrank = block->deflatedSize() < block->inputSize;
                if (block->inputOffset == 0) {
                    // As zip, text by the start of the file.
                    r.text = block->text;
                    r.stored = !shrank && (oneBlock || mayStoreFirst);
                }
                r.crc = static_cast<uint32_t>(crc32_combine(r.crc, block->crc, static_cast<z_off_t>(block->inputSize)));
                r.size += block->inputSize;
                r.compressedSize += block->deflatedSize();
                const uint64_t at = out_.size();
                if (!r.stored) {
                    // Only an entry whose first block was stored leaves blocks out.
                    if (block->leftOut)
                        return itemFailure(item, "a block was left out of a deflated entry");
                    if (const int e = out_.append(block->output.data(), block->output.size()))
                        return itemFailure(item, systemText(e));
                    check_->checkBlock(at, block->output.size(), block->inputOffset, block->inputSize, block->last);
                } else if (block->inputOffset == 0) {
                    // Stored: the whole file at once, without waiting for
                    // the other blocks, which give their CRCs and sizes.
                    if (auto copied = copyStored(source.size()); !copied.written())
                        return copied;
                }
            }
            if (!pump_.progress(r.size))
                return aborted();
        }
        if (r.stored && (oneBlock || r.compressedSize >= r.size))
            r.compressedSize = r.size;
        r.flags = ZipEntryFlags(level_, r.name, r.stored);
        return {};
    }

    // The entry's data again, as the file's bytes (read again, from the page
    // cache), over its deflated form: it is no longer.
    ZipWriteResult writeStored(const ZipItem& item, ZipEntryRecord& r, uint64_t dataOffset)
    {
        check_->restartEntry();
        r.stored = true;
        r.flags = ZipEntryFlags(level_, r.name, true);
        // In place of a deflated form written before, or after the header.
        if (out_.size() > dataOffset)
            if (const int e = out_.cutTo(dataOffset))
                return itemFailure(item, systemText(e));
        if (auto copied = copyStored(r.size); !copied.written())
            return copied;
        r.compressedSize = r.size;
        return {};
    }

    // The file's first `size` bytes appended as they are, copied and
    // checked by the workers in pieces of kCopyPiece, side by side.
    ZipWriteResult copyStored(uint64_t size)
    {
        for (uint64_t done = 0; done < size;) {
            const uint64_t n = std::min<uint64_t>(kCopyPiece, size - done);
            if (check_->copyStored(out_.reserve(n), done, n))
                copying_ = true;
            else if (auto r = copyFaultResult(); !r.written())
                return r;
            done += n;
            if (!pump_.pump())
                return aborted();
        }
        return {};
    }

    // The file's deflate when it was started ahead and is still the file
    // of that name; those started before it are of no use any more.
    void takeStartedAhead(const std::string& path, std::shared_ptr<const ReadOnlyFile>& source,
                          std::unique_ptr<ParallelDeflate>& deflate)
    {
        const auto it = std::find_if(ahead_.begin(), ahead_.end(),
                                     [&](const ParallelZipWriter::StartedAhead& a) { return a.path == path; });
        if (it == ahead_.end())
            return;
        if (it->level == level_ && it->file->isStillAt(path)) {
            source = std::move(it->file);
            deflate = std::move(it->deflate);
        }
        ahead_.erase(ahead_.begin(), it + 1);
    }

public:
    // The next zips' files are deflated while this zip is finished (or,
    // begun, while the next is begun): as many as `bound` holds, and at
    // least the first.
    void startNext(uint64_t bound = ParallelZipWriter::kAheadBytes)
    {
        std::deque<ParallelZipWriter::StartedAhead> started;
        uint64_t bytes = 0;
        for (const std::string& path : request_.followedBy) {
            auto it = std::find_if(ahead_.begin(), ahead_.end(),
                                   [&](const ParallelZipWriter::StartedAhead& a) { return a.path == path; });
            if (it != ahead_.end() && it->level == level_) {
                bytes += it->file->size();
                started.push_back(std::move(*it));
                ahead_.erase(it);
                continue;
            }
            std::error_code ec;
            const uint64_t size = fs::file_size(path, ec);
            if (ec || (!started.empty() && bytes + size > bound))
                break; // a file that is not there: its own write says why
            auto file = open(path);
            if (!file->isOpen())
                break;
            bytes += file->size();
            ParallelZipWriter::StartedAhead next;
            next.path = path;
            next.level = level_;
            next.file = file;
            next.deflate = std::make_unique<ParallelDeflate>(pool_, level_);
            next.deflate->start(file, true);
            started.push_back(std::move(next));
        }
        ahead_ = std::move(started);
    }

private:
    ZipWriteResult writeDirectory()
    {
        if (auto r = copied(); !r.written())
            return r;
        const uint64_t centralOffset = out_.size();
        std::string tail;
        for (const auto& r : records_)
            tail += CentralHeader(r);
        const uint64_t centralSize = tail.size();
        tail += EndRecords(records_.size(), centralOffset, centralSize, request_.comment);
        if (const int e = out_.append(tail))
            return zipFailure(e);
        check_->expectBytes(centralOffset, std::move(tail));
        return {};
    }

    std::shared_ptr<const ReadOnlyFile> open(const std::string& path) const
    {
        return opener_ ? opener_(path) : std::make_shared<const ReadOnlyFile>(path);
    }

    std::string zipName() const { return bareName(request_.zipPath); }
    static ZipWriteResult failed(std::string reason) { return {ZipWriteResult::Status::Failed, std::move(reason)}; }
    // "cannot add demo.part2.rar to demo02.zip: No space left on device"
    ZipWriteResult itemFailure(const ZipItem& item, const std::string& why) const
    {
        return failed("cannot add " + bareName(item.path) + " to " + zipName() + ": " + why);
    }
    ZipWriteResult zipFailure(int error) const
    {
        return failed("cannot write " + zipName() + ": " + zipFileText(error));
    }
    ZipWriteResult aborted() const
    {
        return {ZipWriteResult::Status::Aborted, "writing " + zipName() + " was aborted"};
    }

    ZipRequest request_;
    ZipEvents events_;
    WorkerPool& pool_;
    int level_;
    UnfinishedZip out_;
    Pump pump_;
    const ParallelZipWriter::FileOpener& opener_;
    std::deque<ParallelZipWriter::StartedAhead>& ahead_;
    std::vector<ZipEntryRecord> records_;
    RepeatedEntries& repeats_;
    struct Remembered {
        ZipItem item;
        FileIdentity file;
        size_t record = 0; // in records_
    };
    std::vector<Remembered> toRemember_; // once the zip checks out
    bool copying_ = false;               // a stored entry's copy was handed to the workers since the last wait
    std::unique_ptr<ZipCheck> check_;    // after out_: its checks end before the file closes
};

ParallelZipWriter::ParallelZipWriter() = default;
ParallelZipWriter::~ParallelZipWriter() = default;

WorkerPool& ParallelZipWriter::pool()
{
    if (!pool_)
        pool_ = std::make_unique<WorkerPool>();
    return *pool_;
}

ZipWriteResult ParallelZipWriter::busy(const ZipRequest& request, const std::function<ZipWriteResult()>& step)
{
    struct Busy {
        ParallelZipWriter& w;
        explicit Busy(ParallelZipWriter& writer)
            : w(writer)
        {
            w.writing_ = true;
        }
        ~Busy()
        {
            w.writing_ = false;
            w.abortRequested_ = false;
        }
    } busy(*this);
    ZipWriteResult result;
    // What throws on this thread fails the zip as a write error does (the
    // unfinished zip is removed on the way out).
    try {
        result = step();
    } catch (...) {
        result = {ZipWriteResult::Status::Failed,
                  "cannot write " + bareName(request.zipPath) + ": " + CurrentExceptionText()};
    }
    if (!result.written())
        ahead_.clear();
    return result;
}

std::unique_ptr<OneZipWrite> ParallelZipWriter::newWrite(const ZipRequest& request, const ZipEvents& events)
{
    return std::make_unique<OneZipWrite>(request, events, pool(), level_, abortRequested_, observer_, opener_, ahead_,
                                         repeats_, lastPump_);
}

ZipWriteResult ParallelZipWriter::write(const ZipRequest& request, const ZipEvents& events)
{
    std::unique_ptr<OneZipWrite> zip;
    ZipWriteResult result = busy(request, [&] {
        zip = newWrite(request, events);
        return zip->run();
    });
    keepWhenWaiting(result, request, std::move(zip));
    return result;
}

void ParallelZipWriter::keepWhenWaiting(const ZipWriteResult& result, const ZipRequest& request,
                                        std::unique_ptr<OneZipWrite> zip)
{
    if (result.written() && request.nameLater) {
        zip->setEvents({});
        zip->park();
        waiting_.push_back(std::move(zip));
    }
}

ZipBeginResult ParallelZipWriter::begin(const ZipRequest& request, const ZipEvents& events)
{
    std::unique_ptr<OneZipWrite> zip;
    ZipBeginResult begun;
    begun.result = busy(request, [&] {
        parkBegun(lastBegun_ + 1 - kOpenBegun);
        zip = newWrite(request, events);
        // Its checks go on while the archiver writes the next volumes.
        ZipWriteResult started = zip->start();
        if (started.written())
            zip->startNext(ParallelZipWriter::kAheadOfBegunBytes);
        return started;
    });
    if (!begun.result.written())
        return begun; // its file went with it
    zip->setEvents({});
    begun.zip = ++lastBegun_;
    begun_[begun.zip] = std::move(zip);
    return begun;
}

ZipWriteResult ParallelZipWriter::finish(BegunZip zip, const ZipRequest& rest, const ZipEvents& events)
{
    const auto it = begun_.find(zip);
    if (it == begun_.end())
        return {ZipWriteResult::Status::Failed, "cannot finish " + bareName(rest.zipPath) + ": it was not begun"};
    std::unique_ptr<OneZipWrite> write = std::move(it->second);
    begun_.erase(it);
    // A first item that did not check out (its file changed as it was
    // copied) is no reason to fail the zip: it is written again, whole. A
    // copy that failed (a full disk) would fail again.
    if (ZipWriteResult begunPart = busy(rest, [&] { return write->checked(); }); !begunPart.written()) {
        if (begunPart.status == ZipWriteResult::Status::Aborted || write->copyFailed())
            return begunPart;
        ZipRequest whole = rest;
        whole.items = write->firstItems();
        whole.items.insert(whole.items.end(), rest.items.begin(), rest.items.end());
        write.reset();
        return this->write(whole, events);
    }
    ZipWriteResult result = busy(rest, [&] { return write->complete(rest, events); });
    keepWhenWaiting(result, rest, std::move(write));
    return result;
}

void ParallelZipWriter::parkBegun(BegunZip zip)
{
    if (const auto it = begun_.find(zip); it != begun_.end())
        it->second->park();
}

void ParallelZipWriter::discard(BegunZip zip)
{
    begun_.erase(zip);
}

namespace {

class NamingBatch : public WaitingZipBatch {
public:
    NamingBatch(std::vector<std::unique_ptr<OneZipWrite>> zips, WorkerPool& pool)
        : zips_(std::move(zips))
        , pool_(pool)
    {
    }

    ZipNamingResult name() override
    {
        // The syncs run side by side: the disk takes them together.
        std::vector<ZipWriteResult> synced(zips_.size());
        {
            TaskGroup syncs(pool_);
            for (size_t i = 0; i < zips_.size(); ++i)
                syncs.post([this, &synced, i] { synced[i] = zips_[i]->syncToDisk(); });
            syncs.wait();
        }
        ZipNamingResult naming;
        std::vector<fs::path> folders;
        for (size_t i = 0; i < zips_.size(); ++i) {
            OneZipWrite& zip = *zips_[i];
            naming.result = synced[i].written() ? zip.takeName() : synced[i];
            if (!naming.result.written())
                break;
            naming.named.push_back(zip.named());
            const fs::path folder = fs::path(zip.zipPath()).parent_path();
            if (std::find(folders.begin(), folders.end(), folder) == folders.end())
                folders.push_back(folder);
        }
        // Named, but not yet known to the disk: no zip counts, its files stay.
        for (const fs::path& folder : folders)
            if (const int e = SyncFolder(folder)) {
                const ZipWriteResult failure = zips_.front()->namingFailure(e);
                zips_.clear();
                return {failure, {}};
            }
        zips_.clear(); // the zips not named are removed with their writes
        return naming;
    }

private:
    std::vector<std::unique_ptr<OneZipWrite>> zips_; // in the order written
    WorkerPool& pool_;
};

} // namespace

std::unique_ptr<WaitingZipBatch> ParallelZipWriter::takeWaiting()
{
    std::vector<std::unique_ptr<OneZipWrite>> zips = std::move(waiting_);
    waiting_.clear();
    return std::make_unique<NamingBatch>(std::move(zips), pool());
}

void ParallelZipWriter::discardWaiting()
{
    waiting_.clear();
}

void ParallelZipWriter::removeUnfinished(const std::string& folder,
                                         const std::function<bool(const std::string& zipName)>& isOurs)
{
    ahead_.clear();
    repeats_.clear(); // a new release's files
    // The files of zips still being written, by device and inode: a
    // thousand floppies' zips begun are one lookup each, not a comparison
    // with every other.
    std::set<std::pair<dev_t, ino_t>> stillWritten;
    const auto noteFile = [&stillWritten](const OneZipWrite& zip) {
        struct stat info {};
        if (::stat(zip.unfinishedPath().c_str(), &info) == 0)
            stillWritten.emplace(info.st_dev, info.st_ino);
    };
    for (const auto& [id, zip] : begun_)
        noteFile(*zip);
    for (const auto& zip : waiting_)
        noteFile(*zip);
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const auto zipName = UnfinishedZipName(it->path().filename().string());
        if (!zipName || !isOurs(*zipName))
            continue;
        // Only this user's own files: one of another user, or a link, in a
        // folder others write to is theirs to remove.
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid() &&
            !stillWritten.contains({info.st_dev, info.st_ino}))
            ::unlink(it->path().c_str());
    }
}

void ParallelZipWriter::requestAbort()
{
    // A request with no write running would stop the next run at once.
    if (writing_)
        abortRequested_ = true;
}

} // namespace zarvo
