#include "zip/ZipFormat.h"

#include <sys/stat.h>

#include <cstdint>

namespace zarvo {

namespace {

constexpr uint32_t kLocalSignature = 0x04034b50;
constexpr uint32_t kCentralSignature = 0x02014b50;
constexpr uint32_t kEndSignature = 0x06054b50;
constexpr uint32_t kZip64EndSignature = 0x06064b50;
constexpr uint32_t kZip64LocatorSignature = 0x07064b50;
constexpr uint16_t kZip64ExtraId = 0x0001;
constexpr uint16_t kTimestampExtraId = 0x5455;
constexpr uint16_t kTimestampExtraLength = 4 + 1 + 4; // header, flags, modification time
constexpr uint8_t kTimestampHasModified = 1;
constexpr uint16_t kMethodStore = 0;
constexpr uint16_t kMethodDeflate = 8;
constexpr uint16_t kVersionStore = 10;
constexpr uint16_t kVersionDeflate = 20;
constexpr uint16_t kVersionZip64 = 45;
constexpr uint16_t kMadeByUnix = 3 << 8;
constexpr uint16_t kUtf8NameFlag = 1 << 11;

class Bytes {
public:
    Bytes& put8(uint64_t v) { return put(v, 1); }
    Bytes& u16(uint64_t v) { return put(v, 2); }
    Bytes& u32(uint64_t v) { return put(v, 4); }
    Bytes& u64(uint64_t v) { return put(v, 8); }
    Bytes& text(std::string_view s)
    {
        out_.append(s);
        return *this;
    }
    std::string take() { return std::move(out_); }

private:
    Bytes& put(uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
        return *this;
    }
    std::string out_;
};

uint32_t clipped(uint64_t v)
{
    return v >= kZip32Limit ? kZip32Limit : static_cast<uint32_t>(v);
}

// What a lead byte of UTF-8 allows after it: the length of its sequence
// and the range of the second byte (narrowed against overlong forms,
// surrogates and what lies above U+10FFFF). Length 0: no lead byte.
struct Utf8Lead {
    size_t length = 0;
    int low = 0x80, high = 0xBF;
};

Utf8Lead utf8Lead(unsigned char c)
{
    if (c >= 0xC2 && c <= 0xDF)
        return {2};
    if (c >= 0xE0 && c <= 0xEF)
        return {3, c == 0xE0 ? 0xA0 : 0x80, c == 0xED ? 0x9F : 0xBF};
    if (c >= 0xF0 && c <= 0xF4)
        return {4, c == 0xF0 ? 0x90 : 0x80, c == 0xF4 ? 0x8F : 0xBF};
    return {};
}

// The length of the well-formed sequence of two to four bytes at i, or 0.
size_t utf8SequenceAt(std::string_view s, size_t i)
{
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    const Utf8Lead lead = utf8Lead(byte(i));
    if (lead.length == 0 || i + lead.length > s.size() || byte(i + 1) < lead.low || byte(i + 1) > lead.high)
        return 0;
    for (size_t k = 2; k < lead.length; ++k)
        if ((byte(i + k) >> 6) != 0x2)
            return 0;
    return lead.length;
}

// Well-formed UTF-8 by the standard's table: no overlong form, no
// surrogate, nothing above U+10FFFF.
bool isUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        if (static_cast<unsigned char>(s[i]) < 0x80) {
            ++i;
            continue;
        }
        const size_t n = utf8SequenceAt(s, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

bool isAscii(std::string_view s)
{
    for (char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

uint16_t method(const ZipEntryRecord& r)
{
    return r.stored ? kMethodStore : kMethodDeflate;
}
// Alike in both headers: Zip64 for an entry with a Zip64 extra in either
// (its sizes, or only its offset in the central header).
uint16_t versionNeeded(const ZipEntryRecord& r)
{
    if (NeedsZip64Extra(r))
        return kVersionZip64;
    return r.stored ? kVersionStore : kVersionDeflate;
}

uint16_t timestampLength(const ZipEntryRecord& r)
{
    return r.unixTime ? kTimestampExtraLength : 0;
}

// The modification time only, in the local and the central header alike.
void appendTimestamp(Bytes& b, const ZipEntryRecord& r)
{
    if (r.unixTime)
        b.u16(kTimestampExtraId).u16(kTimestampExtraLength - 4).put8(kTimestampHasModified).u32(*r.unixTime);
}

// The Unix mode in the high half; the low byte is the DOS attributes, of
// which Info-ZIP sets "read-only" for a file its owner cannot write.
uint32_t externalAttributes(uint32_t mode)
{
    return mode << 16 | ((mode & S_IWUSR) != 0 ? 0u : 1u);
}

} // namespace

uint16_t ZipEntryFlags(int level, std::string_view name, bool stored)
{
    uint16_t flags = stored ? 0 : level < 3 ? 0x0004 : level > 7 ? 0x0002 : 0;
    if (!isAscii(name) && isUtf8(name))
        flags |= kUtf8NameFlag;
    return flags;
}

void SetEntryTime(ZipEntryRecord& record, std::time_t modified)
{
    // Info-ZIP rounds up to the next even second, the DOS time's step.
    const std::time_t even = (modified + 1) & ~static_cast<std::time_t>(1);
    std::tm t{};
    localtime_r(&even, &t);
    if (t.tm_year < 80) {
        t = std::tm{};
        t.tm_year = 80;
        t.tm_mday = 1;
    } else if (t.tm_year > 207) {
        t.tm_year = 207;
        t.tm_mon = 11;
        t.tm_mday = 31;
        t.tm_hour = 23;
        t.tm_min = 59;
        t.tm_sec = 58;
    }
    record.dosTime = static_cast<uint16_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2);
    record.dosDate = static_cast<uint16_t>((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday);
    // Readers take the field as a signed number: a time it holds only as
    // unsigned (after 2038) or as negative (before 1970) is read wrongly
    // by some, so such a time keeps the DOS time alone.
    if (modified >= 0 && modified <= static_cast<std::time_t>(INT32_MAX))
        record.unixTime = static_cast<uint32_t>(modified);
    else
        record.unixTime.reset();
}

bool NeedsZip64Sizes(uint64_t size)
{
    return size >= kZip32Limit;
}

bool NeedsZip64Extra(const ZipEntryRecord& r)
{
    return r.zip64 || r.size >= kZip32Limit || r.compressedSize >= kZip32Limit || r.localHeaderOffset >= kZip32Limit;
}

std::string LocalHeader(const ZipEntryRecord& r)
{
    Bytes b;
    b.u32(kLocalSignature).u16(versionNeeded(r)).u16(r.flags).u16(method(r));
    b.u16(r.dosTime).u16(r.dosDate).u32(r.crc);
    if (r.zip64)
        b.u32(kZip32Limit).u32(kZip32Limit);
    else
        b.u32(r.compressedSize).u32(r.size);
    b.u16(r.name.size()).u16((r.zip64 ? 20 : 0) + timestampLength(r)).text(r.name);
    if (r.zip64)
        b.u16(kZip64ExtraId).u16(16).u64(r.size).u64(r.compressedSize);
    appendTimestamp(b, r);
    return b.take();
}

std::string CentralHeader(const ZipEntryRecord& r)
{
    const bool bigSizes = r.zip64 || r.size >= kZip32Limit || r.compressedSize >= kZip32Limit;
    const bool bigOffset = r.localHeaderOffset >= kZip32Limit;
    const uint16_t zip64Length =
        static_cast<uint16_t>((bigSizes || bigOffset ? 4 : 0) + (bigSizes ? 16 : 0) + (bigOffset ? 8 : 0));
    const uint16_t version = versionNeeded(r);
    Bytes b;
    b.u32(kCentralSignature).u16(kMadeByUnix | version).u16(version).u16(r.flags).u16(method(r));
    b.u16(r.dosTime).u16(r.dosDate).u32(r.crc);
    b.u32(bigSizes ? kZip32Limit : r.compressedSize).u32(bigSizes ? kZip32Limit : r.size);
    b.u16(r.name.size()).u16(zip64Length + timestampLength(r)).u16(0); // no entry comment
    b.u16(0).u16(r.text ? 1 : 0).u32(externalAttributes(r.mode));
    b.u32(bigOffset ? kZip32Limit : r.localHeaderOffset).text(r.name);
    if (zip64Length > 0) {
        b.u16(kZip64ExtraId).u16(zip64Length - 4);
        if (bigSizes)
            b.u64(r.size).u64(r.compressedSize);
        if (bigOffset)
            b.u64(r.localHeaderOffset);
    }
    appendTimestamp(b, r);
    return b.take();
}

std::string EndRecords(uint64_t entries, uint64_t centralOffset, uint64_t centralSize, std::string_view comment)
{
    Bytes b;
    const bool zip64 = entries >= 0xFFFF || centralOffset >= kZip32Limit || centralSize >= kZip32Limit;
    if (zip64) {
        const uint64_t zip64EndOffset = centralOffset + centralSize;
        b.u32(kZip64EndSignature).u64(44).u16(kMadeByUnix | kVersionZip64).u16(kVersionZip64);
        b.u32(0).u32(0).u64(entries).u64(entries).u64(centralSize).u64(centralOffset);
        b.u32(kZip64LocatorSignature).u32(0).u64(zip64EndOffset).u32(1);
    }
    const uint64_t shortEntries = entries >= 0xFFFF ? 0xFFFF : entries;
    b.u32(kEndSignature).u16(0).u16(0).u16(shortEntries).u16(shortEntries);
    b.u32(clipped(centralSize)).u32(clipped(centralOffset)).u16(comment.size()).text(comment);
    return b.take();
}

} // namespace zarvo
