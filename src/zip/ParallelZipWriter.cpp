#include "zip/ParallelZipWriter.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <system_error>

#include "platform/ExceptionText.h"
#include "zip/NamingBatch.h"
#include "zip/OneZipWrite.h"
#include "zip/UnfinishedZip.h"
#include "zip/ZipWriteContext.h"
#include "zip/ZipWriteTexts.h"

namespace zarvo {

namespace fs = std::filesystem;

ParallelZipWriter::ParallelZipWriter()
    : context_(std::make_unique<ZipWriteContext>())
{
}

ParallelZipWriter::~ParallelZipWriter() = default;

void ParallelZipWriter::setCompressionLevel(int level)
{
    context_->level = level;
}

void ParallelZipWriter::setWriteObserver(std::function<void(uint64_t bytesWritten)> observer)
{
    context_->observer = std::move(observer);
}

void ParallelZipWriter::setFileOpener(FileOpener opener)
{
    context_->opener = std::move(opener);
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
            w.context_->abortRequested = false;
        }
    } busy(*this);
    ZipWriteResult result;
    // What throws on this thread fails the zip as a write error does (the
    // unfinished zip is removed on the way out).
    try {
        result = step();
    } catch (...) {
        result = {ZipWriteResult::Status::Failed,
                  "cannot write " + BareName(request.zipPath) + ": " + CurrentExceptionText()};
    }
    if (!result.written())
        context_->ahead.clear();
    return result;
}

std::unique_ptr<OneZipWrite> ParallelZipWriter::newWrite(const ZipRequest& request, const ZipEvents& events)
{
    return std::make_unique<OneZipWrite>(request, events, *context_);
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
        return {ZipWriteResult::Status::Failed, "cannot finish " + BareName(rest.zipPath) + ": it was not begun"};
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

std::unique_ptr<WaitingZipBatch> ParallelZipWriter::takeWaiting()
{
    std::vector<std::unique_ptr<OneZipWrite>> zips = std::move(waiting_);
    waiting_.clear();
    return std::make_unique<NamingBatch>(std::move(zips), context_->pool());
}

void ParallelZipWriter::discardWaiting()
{
    waiting_.clear();
}

void ParallelZipWriter::removeUnfinished(const std::string& folder,
                                         const std::function<bool(const std::string& zipName)>& isOurs)
{
    context_->ahead.clear();
    context_->repeats.clear(); // a new release's files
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
        context_->abortRequested = true;
}

} // namespace zarvo
