/*
 * Writes the entries in order through one buffer into the current volume, and moves to the next
 * volume only in the middle of a file's data. Before the first file is created, a backward pass
 * works out how much must follow each entry before a split is possible; partSize uses that to
 * decide where a file is cut. A file's header is written first as a placeholder and patched once
 * its part is copied. volumeSize() counts flushed and buffered bytes together, and the limit and
 * the patch offsets rest on it. If write() does not reach its end, the destructor cleans up.
 */
#include "VolumeSetWriter.h"

#include "AceError.h"
#include "AceFormat.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace fs = std::filesystem;

namespace ace {
namespace {

constexpr std::size_t kBufferBytes = 1 << 20;

// An entry without data gets a header only and offers no place to split.
bool hasData(const SourceEntry& e)
{
    return !e.isDirectory && e.size > 0;
}

// bytesAfter[i]: what must still fit in a volume behind the last byte of entry i,
// up to the next place where a volume may end. Every volume but the last must end
// inside a file's data (the extractors move on only at a continued file), so folder
// entries and empty files can never stand at the end of a volume.
std::vector<std::uint64_t> bytesAfterEachEntry(const std::vector<SourceEntry>& entries, std::uint64_t& atStart)
{
    std::vector<std::uint64_t> after(entries.size(), 0);
    std::uint64_t untilSplit = 0; // from the start of entry i+1
    // Walks backwards, as each entry needs the sum of what follows it. With 50-byte headers and
    // file A (100 bytes), folder B, file C (100 bytes): C has 0 after it, B has 51 (C's header and
    // one byte), A has 101, and the start needs 51.
    for (std::size_t i = entries.size(); i-- > 0;) {
        after[i] = untilSplit;
        const auto& e = entries[i];
        const std::uint64_t header = fileHeaderSize(e.archiveName.size());
        if (!hasData(e))
            untilSplit = header + untilSplit;
        else if (e.size == 1)
            untilSplit = header + 1 + untilSplit; // one byte cannot be split
        else
            untilSplit = header + 1;
    }
    atStart = untilSplit;
    return after;
}

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

} // namespace

VolumeSetWriter::VolumeSetWriter(fs::path archive, std::optional<std::uint64_t> volumeBytes,
                                 const volatile std::sig_atomic_t* stopRequested)
    : archive_(std::move(archive))
    , limit_(volumeBytes)
    , stopRequested_(stopRequested)
    , created_(dosTimeNow())
    , buffer_(kBufferBytes)
{
}

VolumeSetWriter::~VolumeSetWriter()
{
    // Reached without complete_ when write() threw or was never called.
    if (!complete_)
        discard();
}

fs::path VolumeSetWriter::volumeName(const fs::path& archive, std::size_t index)
{
    // Index 0 is demo.ace, 1 is demo.c00, 100 is demo.c99, 101 is demo.100 and 1000, the last one
    // allowed, is demo.999.
    if (index == 0)
        return archive;
    const std::size_t n = index - 1;
    char extension[24];
    if (n < 100)
        std::snprintf(extension, sizeof extension, ".c%02zu", n);
    else
        std::snprintf(extension, sizeof extension, ".%03zu", n);
    fs::path name = archive;
    name.replace_extension(extension);
    return name;
}

void VolumeSetWriter::write(const std::vector<SourceEntry>& entries)
{
    std::uint64_t atStart = 0;
    const std::vector<std::uint64_t> after = bytesAfterEachEntry(entries, atStart);
    // Tested before any volume is opened, so a hopeless limit fails without leaving a trace on
    // disk.
    if (limit_ && *limit_ < mainHeaderSize() + atStart)
        throw AceError("the volume size is too small for the first entries of the source");

    openVolume();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (hasData(entries[i]))
            writeFileEntry(entries[i], after[i]);
        else
            writeEmptyEntry(entries[i]);
    }
    closeVolume();
    // Set last, so that an exception anywhere above leaves the set marked as unfinished for the
    // destructor.
    complete_ = true;
}

void VolumeSetWriter::openVolume()
{
    // Volumes are numbered by how many are finished, so the previous one must be closed before the
    // next is opened.
    const std::size_t index = finished_.size();
    if (index >= kMaxVolumes)
        throw AceError("more than " + std::to_string(kMaxVolumes) + " volumes needed");
    finalPath_ = volumeName(archive_, index);
    partialPath_ = finalPath_;
    partialPath_ += kPartialSuffix;
    out_ = std::fopen(partialPath_.c_str(), "wb");
    if (!out_)
        throw AceError("cannot create " + partialPath_.string() + ": " + std::strerror(errno));
    std::setvbuf(out_, nullptr, _IONBF, 0); // our own buffer does the batching
    fill_ = 0;
    flushed_ = 0;
    MainHeaderFields main;
    main.multiVolume = limit_.has_value();
    // The header field has 8 bits, so the number wraps: volume 256 is written as 0.
    main.volumeNumber = static_cast<std::uint8_t>(index & 0xFF);
    main.dosTime = created_;
    append(encodeMainHeader(main));
}

void VolumeSetWriter::closeVolume()
{
    flushBuffer();
    std::FILE* f = out_;
    // Cleared before fclose, since the stream is gone even when closing fails; discard() must not
    // close it a second time.
    out_ = nullptr;
    if (std::fclose(f) != 0)
        throw AceError("cannot write " + partialPath_.string() + ": " + std::strerror(errno));
    std::error_code ec;
    fs::rename(partialPath_, finalPath_, ec);
    if (ec)
        throw AceError("cannot rename " + partialPath_.string() + ": " + ec.message());
    // Recorded only after the rename, so finished_ holds final names and never a partial one.
    finished_.push_back(finalPath_);
}

void VolumeSetWriter::discard()
{
    std::error_code ec;
    if (out_) {
        std::fclose(out_);
        out_ = nullptr;
        fs::remove(partialPath_, ec);
    }
    // Stopped from outside, the finished volumes stay as they are, like rar's;
    // a set that failed is of no use and goes whole.
    if (!*stopRequested_)
        for (const auto& volume : finished_)
            fs::remove(volume, ec);
    finished_.clear();
}

std::uint64_t VolumeSetWriter::room() const
{
    // Without a limit the room is practically endless; with one, the test keeps the unsigned
    // subtraction from wrapping below zero.
    return limit_ ? (*limit_ > volumeSize() ? *limit_ - volumeSize() : 0) : UINT64_MAX;
}

void VolumeSetWriter::requireRoom(std::uint64_t bytes, const SourceEntry& entry) const
{
    if (room() < bytes)
        throw AceError("the volume size is too small for the entries around " + entry.diskPath.string());
}

void VolumeSetWriter::writeEmptyEntry(const SourceEntry& entry)
{
    FileHeaderFields header;
    header.name = entry.archiveName;
    header.dosTime = entry.dosTime;
    header.attributes = entry.isDirectory ? kAttributeDirectory : kAttributeArchive;
    // Packed size, original size and CRC keep their defaults, which are right for no data: the
    // checksum of zero bytes is its start value.
    const std::string bytes = encodeFileHeader(header);
    requireRoom(bytes.size(), entry);
    append(bytes);
}

void VolumeSetWriter::writeFileEntry(const SourceEntry& entry, std::uint64_t bytesAfter)
{
    std::unique_ptr<std::FILE, FileCloser> in(std::fopen(entry.diskPath.c_str(), "rb"));
    if (!in)
        throw AceError("cannot open " + entry.diskPath.string() + ": " + std::strerror(errno));
    std::setvbuf(in.get(), nullptr, _IONBF, 0);

    FileHeaderFields header;
    header.name = entry.archiveName;
    header.dosTime = entry.dosTime;
    header.originalSize = static_cast<std::uint32_t>(entry.size);
    const std::uint64_t headerBytes = fileHeaderSize(entry.archiveName.size());

    std::uint64_t left = entry.size;
    std::uint32_t crc = Crc32::kStart;
    for (;;) {
        // Each part needs its header and at least one byte of data, which also guarantees that
        // partSize finds room for one byte.
        requireRoom(headerBytes + 1, entry);
        const std::uint64_t headerAt = volumeSize();
        append(encodeFileHeader(header)); // sizes and CRC are filled in once the data is through

        const std::uint64_t take = partSize(entry, left, bytesAfter);
        // The checksum is handed from part to part and not restarted at a new volume.
        crc = copyPart(entry, in.get(), take, crc);
        left -= take;

        header.packedSize = static_cast<std::uint32_t>(take);
        header.crc = crc; // through the end of this part: the whole file's in the last part
        if (left > 0)
            header.extraFlags |= kFlagContinuedOnNext;
        // Only fixed-size fields changed and the name is the same, so the new header covers the
        // placeholder exactly.
        patch(headerAt, encodeFileHeader(header));
        if (left == 0)
            return;

        closeVolume();
        openVolume();
        // Assigned, not added, to drop the continued-on-next flag of the part before. A middle
        // part gets that flag again above and so carries both, 0x3000.
        header.extraFlags = kFlagContinuedFromPrevious;
    }
}

std::uint64_t VolumeSetWriter::partSize(const SourceEntry& entry, std::uint64_t left, std::uint64_t bytesAfter) const
{
    // Taking all that is left is allowed only if the entries up to the next possible split fit
    // behind it as well.
    if (!limit_ || room() >= left + bytesAfter)
        return left;
    if (left < 2)
        throw AceError("the volume size is too small for the entries after " + entry.diskPath.string());
    // With room for 1000, 900 left and 150 needed after it, 1050 does not fit, so 899 bytes are
    // taken. The last byte opens the next volume, and this one ends inside the file's data as it
    // must.
    return std::min(room(), left - 1);
}

std::uint32_t VolumeSetWriter::copyPart(const SourceEntry& entry, std::FILE* in, std::uint64_t take, std::uint32_t crc)
{
    for (std::uint64_t copied = 0; copied < take;) {
        // Looked at before each read of at most one buffer, so a stop request takes effect within
        // a large file too.
        if (*stopRequested_)
            throw AceError("interrupted");
        // Flushing a full buffer first keeps the read size above zero; otherwise a read of 0 bytes
        // would look like the end of the file.
        if (fill_ == buffer_.size())
            flushBuffer();
        const std::size_t want =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer_.size() - fill_, take - copied));
        const std::size_t got = std::fread(buffer_.data() + fill_, 1, want, in);
        if (got == 0) {
            if (std::ferror(in))
                throw AceError("cannot read " + entry.diskPath.string() + ": " + std::strerror(errno));
            // The header already states the size found earlier, so a shorter file cannot be
            // completed. Bytes added since then are not read, as the loop ends at the planned
            // amount.
            throw AceError("the file got shorter while it was read: " + entry.diskPath.string());
        }
        crc = Crc32::update(crc, buffer_.data() + fill_, got);
        fill_ += got;
        copied += got;
    }
    return crc;
}

void VolumeSetWriter::append(const std::string& bytes)
{
    std::size_t done = 0;
    // Bytes may straddle a flush, so the start of a header can be on disk while its end is still
    // in the buffer.
    while (done < bytes.size()) {
        if (fill_ == buffer_.size())
            flushBuffer();
        const std::size_t n = std::min(bytes.size() - done, buffer_.size() - fill_);
        std::memcpy(buffer_.data() + fill_, bytes.data() + done, n);
        fill_ += n;
        done += n;
    }
}

void VolumeSetWriter::patch(std::uint64_t offset, const std::string& bytes)
{
    // If the header's first byte is still buffered, so is the rest, and it can be overwritten in
    // memory.
    if (offset >= flushed_) {
        std::memcpy(buffer_.data() + (offset - flushed_), bytes.data(), bytes.size());
        return;
    }
    // Needed before seeking: it puts the buffered tail of a straddling header on disk, so the
    // patch replaces bytes that are already there. The seek back to the end lets later flushes
    // append again.
    flushBuffer();
    if (fseeko(out_, static_cast<off_t>(offset), SEEK_SET) != 0 ||
        std::fwrite(bytes.data(), 1, bytes.size(), out_) != bytes.size() || fseeko(out_, 0, SEEK_END) != 0)
        throw AceError("cannot write " + partialPath_.string() + ": " + std::strerror(errno));
}

void VolumeSetWriter::flushBuffer()
{
    if (fill_ == 0)
        return;
    if (std::fwrite(buffer_.data(), 1, fill_, out_) != fill_)
        throw AceError("cannot write " + partialPath_.string() + ": " + std::strerror(errno));
    // The bytes move from one counter to the other, so volumeSize() is the same before and after a
    // flush.
    flushed_ += fill_;
    fill_ = 0;
}

} // namespace ace
