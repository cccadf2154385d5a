#include "zip/ZipCheck.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>

#include "platform/DurableFile.h"
#include "platform/ExceptionText.h"
#include "zip/ScratchBytes.h"

namespace zarvo {

namespace {

// What a copied range is checked in, one piece after another: the buffers
// of a check hold no more than this twice.
constexpr uint64_t kCheckedPiece = 256 * 1024;
// Blocks of at most this many bytes are checked on the writer's thread.
constexpr size_t kCheckedHere = 64 * 1024;

// Raw inflate of one block (with zlib, which also takes a stream that does
// not end in a final block). The output must be
// exactly `out.size() - 1` bytes (one byte more shows an overrun), and the
// input must end on the block border: at the stream's end for the last
// block, else right after a byte-aligned block end.
bool inflateBlock(const std::vector<unsigned char>& deflated, bool last, std::vector<unsigned char>& out,
                  size_t& produced)
{
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    bool ok = true;
    z.next_in = const_cast<unsigned char*>(deflated.data());
    z.avail_in = static_cast<uInt>(deflated.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const int r = ok ? inflate(&z, Z_NO_FLUSH) : Z_DATA_ERROR;
    produced = out.size() - z.avail_out;
    if (last)
        ok = ok && r == Z_STREAM_END && z.avail_in == 0;
    else
        ok = ok && (r == Z_OK || r == Z_BUF_ERROR) && z.avail_in == 0 && (z.data_type & 128) != 0 &&
             (z.data_type & 64) == 0 && (z.data_type & 7) == 0;
    inflateEnd(&z);
    return ok;
}

} // namespace

ZipCheck::ZipCheck(WorkerPool& pool, int zipFd)
    : zipFd_(zipFd)
    , tasks_(pool)
{
}

ZipCheck::~ZipCheck()
{
    stop();
}

void ZipCheck::beginEntry(std::shared_ptr<const ReadOnlyFile> source, std::string sourceName)
{
    Entry e;
    e.source = std::move(source);
    e.sourceName = std::move(sourceName);
    entries_.push_back(std::move(e));
}

void ZipCheck::checkBlock(uint64_t zipOffset, size_t compressedSize, uint64_t inputOffset, size_t inputSize, bool last)
{
    Entry& entry = entries_.back();
    auto result = std::make_shared<BlockResult>();
    entry.blocks.push_back(result);
    const unsigned attempt = entry.attempt;
    // A small file's block (a diz, an nfo) is checked here.
    runHereOrPost(inputSize <= kCheckedHere, entry, attempt,
                  [this, &entry, attempt, result, zipOffset, compressedSize, inputOffset, inputSize, last] {
                      checkOne(entry, attempt, zipOffset, compressedSize, inputOffset, inputSize, last, *result);
                  });
}

bool ZipCheck::runHereOrPost(bool here, const Entry& entry, unsigned attempt, std::function<void()> task)
{
    // Handing a small piece of work to a worker and waiting for it would
    // cost more than it takes.
    if (here) {
        runCounted(entry, attempt, task);
        return false;
    }
    tasks_.post([this, &entry, attempt, task = std::move(task)] { runCounted(entry, attempt, task); });
    return true;
}

void ZipCheck::checkOne(const Entry& entry, unsigned attempt, uint64_t zipOffset, size_t compressedSize,
                        uint64_t inputOffset, size_t inputSize, bool last, BlockResult& result)
{
    std::vector<unsigned char> deflated(compressedSize);
    if (!ReadAllAt(zipFd_, zipOffset, deflated.data(), deflated.size()))
        return faultOf(entry, attempt, "cannot be read back");
    std::vector<unsigned char> source(inputSize);
    if (entry.source->readAt(inputOffset, source.data(), source.size()) != 0)
        return faultOf(entry, attempt, "cannot be checked: " + entry.sourceName + " cannot be read again");
    std::vector<unsigned char> inflated(inputSize + 1);
    size_t produced = 0;
    if (!inflateBlock(deflated, last, inflated, produced) || produced != inputSize ||
        std::memcmp(inflated.data(), source.data(), inputSize) != 0)
        return faultOf(entry, attempt, "does not hold a true copy of " + entry.sourceName);
    result.crc = static_cast<uint32_t>(libdeflate_crc32(0, inflated.data(), inputSize));
    result.size = inputSize;
}

void ZipCheck::restartEntry()
{
    // Checks and copies not begun end at once; those running may read the
    // new data, and say nothing of it. A copy still running must end
    // before its bytes are written over.
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Entry& entry = entries_.back();
        ++entry.attempt;
        entry.blocks.clear();
    }
    tasks_.wait();
}

void ZipCheck::checkOneStored(const Entry& entry, unsigned attempt, uint64_t zipOffset, uint64_t inputOffset,
                              size_t size, BlockResult& result)
{
    thread_local ScratchBytes storedScratch, sourceScratch;
    unsigned char* stored = storedScratch.take(size);
    if (!ReadAllAt(zipFd_, zipOffset, stored, size))
        return faultOf(entry, attempt, "cannot be read back");
    unsigned char* source = sourceScratch.take(size);
    if (entry.source->readAt(inputOffset, source, size) != 0)
        return faultOf(entry, attempt, "cannot be checked: " + entry.sourceName + " cannot be read again");
    if (std::memcmp(stored, source, size) != 0)
        return faultOf(entry, attempt, "does not hold a true copy of " + entry.sourceName);
    result.crc = static_cast<uint32_t>(libdeflate_crc32(0, stored, size));
    result.size = size;
}

bool ZipCheck::copyStored(uint64_t zipOffset, uint64_t inputOffset, uint64_t size)
{
    Entry& entry = entries_.back();
    std::vector<std::shared_ptr<BlockResult>> pieces;
    for (uint64_t at = 0; at < size; at += kCheckedPiece) {
        pieces.push_back(std::make_shared<BlockResult>());
        entry.blocks.push_back(pieces.back());
    }
    const unsigned attempt = entry.attempt;
    // A small file is copied here.
    return runHereOrPost(size <= kCheckedPiece, entry, attempt,
                         [this, &entry, attempt, zipOffset, inputOffset, size, pieces = std::move(pieces)] {
                             copyOne(entry, attempt, zipOffset, inputOffset, size, pieces);
                         });
}

void ZipCheck::copyOne(const Entry& entry, unsigned attempt, uint64_t zipOffset, uint64_t inputOffset, uint64_t size,
                       const std::vector<std::shared_ptr<BlockResult>>& pieces)
{
    if (const int e = entry.source->copyTo(zipFd_, zipOffset, inputOffset, size)) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (copyFault_.second == 0 && entry.attempt == attempt)
            copyFault_ = {entry.sourceName, e};
        return;
    }
    // A large copy starts on its way to the disk now, so that the sync
    // before the zip's name has little left to do; a small one (a diz, an
    // nfo) waits for that sync: asking costs more than it saves.
    if (size > kCheckedPiece)
        static_cast<void>(
            ::sync_file_range(zipFd_, static_cast<off_t>(zipOffset), static_cast<off_t>(size), SYNC_FILE_RANGE_WRITE));
    for (size_t i = 0; i < pieces.size() && counts(entry, attempt); ++i) {
        const uint64_t at = i * kCheckedPiece;
        checkOneStored(entry, attempt, zipOffset + at, inputOffset + at,
                       static_cast<size_t>(std::min<uint64_t>(kCheckedPiece, size - at)), *pieces[i]);
    }
}

std::pair<std::string, int> ZipCheck::copyFault() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return copyFault_;
}

void ZipCheck::endEntry(uint32_t crc, uint64_t size)
{
    entries_.back().crc = crc;
    entries_.back().size = size;
}

void ZipCheck::expectBytes(uint64_t offset, std::string bytes)
{
    expected_.emplace_back(offset, std::move(bytes));
}

bool ZipCheck::waitFor(std::chrono::milliseconds wait)
{
    return tasks_.waitFor(wait);
}

std::string ZipCheck::finish()
{
    tasks_.wait();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (!fault_.empty())
            return fault_;
    }
    for (const auto& [offset, bytes] : expected_) {
        std::string read(bytes.size(), '\0');
        if (!ReadAllAt(zipFd_, offset, read.data(), read.size()))
            return "cannot be read back";
        if (read != bytes)
            return "does not read back as written";
    }
    for (const Entry& e : entries_) {
        uint32_t crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
        uint64_t size = 0;
        for (const auto& b : e.blocks) {
            crc = static_cast<uint32_t>(crc32_combine(crc, b->crc, static_cast<z_off_t>(b->size)));
            size += b->size;
        }
        if (crc != e.crc || size != e.size || e.source->currentSize() != size)
            return "does not hold a true copy of " + e.sourceName;
    }
    return {};
}

void ZipCheck::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    tasks_.wait();
}

bool ZipCheck::counts(const Entry& entry, unsigned attempt)
{
    std::lock_guard<std::mutex> lock(mutex_);
    return !stopping_ && fault_.empty() && entry.attempt == attempt;
}

void ZipCheck::faultOf(const Entry& entry, unsigned attempt, std::string what)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (fault_.empty() && entry.attempt == attempt)
        fault_ = std::move(what);
}

// A check that throws (no memory for its buffers) fails the zip with its
// reason instead of ending the program.
void ZipCheck::runCounted(const Entry& entry, unsigned attempt, const std::function<void()>& check)
{
    if (!counts(entry, attempt))
        return;
    try {
        check();
    } catch (...) {
        faultOf(entry, attempt, "cannot be checked: " + CurrentExceptionText());
    }
}

} // namespace zarvo
