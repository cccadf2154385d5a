// The entries of one zip: each item's local header and data, deflated on
// the workers or stored, checked as it is written.
#include <sys/stat.h>
#include <zlib.h>

#include <algorithm>
#include <optional>

#include "zip/OneZipWrite.h"
#include "zip/ZipWriteTexts.h"

namespace zarvo {

namespace {

// What a stored entry is copied in, by one worker each: a floppy's volume
// is one copy, a large one is copied side by side.
constexpr uint64_t kCopyPiece = 8 * 1024 * 1024;

std::string blockFailureText(const ParallelDeflate::Block& block)
{
    if (block.readError != 0)
        return ReadText(block.readError);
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

} // namespace

ZipWriteResult OneZipWrite::addItem(const ZipItem& item)
{
    // A copy still running ends first: a full disk names the file whose
    // copy met it.
    if (auto r = copied(); !r.written())
        return r;
    if (events_.adding)
        events_.adding(item.path);
    std::optional<FileIdentity> identity;
    if (item.sameInEveryZip) {
        if (const RepeatedEntries::Entry* again = context_.repeats.find(item, level_, out_.size()))
            return addAgain(*again);
        identity = IdentityOf(item.path); // before its first read
    }
    std::shared_ptr<const ReadOnlyFile> source;
    std::unique_ptr<ParallelDeflate> deflate;
    if (auto opened = openSource(item, source, deflate); !opened.written())
        return opened;

    ZipEntryRecord r;
    r.name = item.entryName;
    r.flags = ZipEntryFlags(level_, r.name);
    setAttributes(r, item, *source);
    r.zip64 = NeedsZip64Sizes(source->size());
    r.localHeaderOffset = out_.size();
    if (const int e = out_.append(LocalHeader(r)))
        return itemFailure(item, SystemText(e));
    const uint64_t dataOffset = out_.size();

    check_->beginEntry(source, item.entryName);
    pump_.beginItem(source->size());
    if (!pump_.progress(0))
        return aborted();
    if (auto written = writeSmaller(item, r, std::move(deflate), source, dataOffset); !written.written())
        return written;

    const std::string header = LocalHeader(r);
    if (const int e = out_.writeAt(r.localHeaderOffset, header.data(), header.size()))
        return itemFailure(item, SystemText(e));
    check_->expectBytes(r.localHeaderOffset, header);
    check_->endEntry(r.crc, r.size);
    // Stored when deflate would not shrink it: never more than its size.
    if (identity && r.size <= RepeatedEntries::kMostBytes)
        toRemember_.push_back({item, *identity, records_.size()});
    records_.push_back(std::move(r));
    return {};
}

// The entry's data after its header at dataOffset, deflated or stored,
// whichever is smaller.
ZipWriteResult OneZipWrite::writeSmaller(const ZipItem& item, ZipEntryRecord& r,
                                         std::unique_ptr<ParallelDeflate> deflate,
                                         const std::shared_ptr<const ReadOnlyFile>& source, uint64_t dataOffset)
{
    if (auto written = writeData(item, r, *deflate, *source, true); !written.written())
        return written;
    if (r.stored && r.compressedSize < r.size) {
        // Stored from the first block on, but the rest shrank: deflated
        // after all, in a second pass.
        check_->restartEntry();
        if (const int e = out_.cutTo(dataOffset))
            return itemFailure(item, SystemText(e));
        deflate = std::make_unique<ParallelDeflate>(pool_, level_);
        deflate->start(source);
        if (auto written = writeData(item, r, *deflate, *source, false); !written.written())
            return written;
    }
    if (!r.stored && r.compressedSize >= r.size)
        return writeStored(item, r, dataOffset);
    return {};
}

// The item's file and its deflate: the one started ahead when it is still
// that file, else opened and started now.
ZipWriteResult OneZipWrite::openSource(const ZipItem& item, std::shared_ptr<const ReadOnlyFile>& source,
                                       std::unique_ptr<ParallelDeflate>& deflate)
{
    if (context_.ahead.take(item.path, level_, source, deflate))
        return {};
    source = context_.open(item.path);
    if (!source->isOpen())
        return itemFailure(item, ReadText(source->error()));
    deflate = std::make_unique<ParallelDeflate>(pool_, level_);
    deflate->start(source, true);
    return {};
}

// An entry made for an earlier zip, of a file that has not changed since:
// its bytes as they were, read back like the zip's own headers.
ZipWriteResult OneZipWrite::addAgain(const RepeatedEntries::Entry& again)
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

// The entry's data from its deflated blocks. A file of one block whose
// deflated form is not smaller is stored at once. When a larger file's
// first block does not shrink (already compressed data) its bytes are
// written stored while the deflate goes on; r.compressedSize then holds
// the deflated size, for the caller to decide.
ZipWriteResult OneZipWrite::writeData(const ZipItem& item, ZipEntryRecord& r, ParallelDeflate& deflate,
                                      const ReadOnlyFile& source, bool mayStoreFirst)
{
    const bool oneBlock = source.size() <= deflate.blockSize();
    r.stored = false;
    r.size = 0;
    r.compressedSize = 0;
    r.crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
    while (!deflate.allTaken()) {
        if (const auto block = deflate.next(ZipEventPump::kPumpInterval))
            if (auto written = writeBlock(item, r, *block, source, oneBlock || mayStoreFirst); !written.written())
                return written;
        if (!pump_.progress(r.size))
            return aborted();
    }
    if (r.stored && (oneBlock || r.compressedSize >= r.size))
        r.compressedSize = r.size;
    r.flags = ZipEntryFlags(level_, r.name, r.stored);
    return {};
}

// One deflated block into the entry: its CRC and sizes always, its bytes
// unless the entry is stored. mayStore: a first block that does not
// shrink makes the entry stored.
ZipWriteResult OneZipWrite::writeBlock(const ZipItem& item, ZipEntryRecord& r, const ParallelDeflate::Block& block,
                                       const ReadOnlyFile& source, bool mayStore)
{
    if (block.failed)
        return itemFailure(item, blockFailureText(block));
    if (block.inputOffset == 0) {
        // As zip, text by the start of the file.
        r.text = block.text;
        r.stored = block.deflatedSize() >= block.inputSize && mayStore;
    }
    r.crc = static_cast<uint32_t>(crc32_combine(r.crc, block.crc, static_cast<z_off_t>(block.inputSize)));
    r.size += block.inputSize;
    r.compressedSize += block.deflatedSize();
    if (r.stored) {
        // Stored: the whole file at once, without waiting for the other
        // blocks, which give their CRCs and sizes.
        return block.inputOffset == 0 ? copyStored(source.size()) : ZipWriteResult{};
    }
    // Only an entry whose first block was stored leaves blocks out.
    if (block.leftOut)
        return itemFailure(item, "a block was left out of a deflated entry");
    const uint64_t at = out_.size();
    if (const int e = out_.append(block.output.data(), block.output.size()))
        return itemFailure(item, SystemText(e));
    check_->checkBlock(at, block.output.size(), block.inputOffset, block.inputSize, block.last);
    return {};
}

// The entry's data again, as the file's bytes (read again, from the page
// cache), over its deflated form: it is no longer.
ZipWriteResult OneZipWrite::writeStored(const ZipItem& item, ZipEntryRecord& r, uint64_t dataOffset)
{
    check_->restartEntry();
    r.stored = true;
    r.flags = ZipEntryFlags(level_, r.name, true);
    // In place of a deflated form written before, or after the header.
    if (out_.size() > dataOffset)
        if (const int e = out_.cutTo(dataOffset))
            return itemFailure(item, SystemText(e));
    if (auto copied = copyStored(r.size); !copied.written())
        return copied;
    r.compressedSize = r.size;
    return {};
}

// The file's first `size` bytes appended as they are, copied and checked
// by the workers in pieces of kCopyPiece, side by side.
ZipWriteResult OneZipWrite::copyStored(uint64_t size)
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

} // namespace zarvo
