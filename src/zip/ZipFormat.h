#pragma once
// The records of a zip file as old tools read them: sizes and CRC in the
// local header (no data descriptor), the central directory, the end record
// with the comment's raw bytes, and Zip64 records only where a size, an
// offset or the number of entries does not fit the classic fields. Entries
// are made on Unix: the file's mode in the external attributes and the
// extended timestamp beside the DOS time, as Info-ZIP writes them.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace zarvo {

inline constexpr uint32_t kZip32Limit = 0xFFFFFFFFu;
inline constexpr size_t kMaxZipCommentLength = 0xFFFF;

struct ZipEntryRecord {
    std::string name;
    bool stored = false;     // method 0: deflate did not make it smaller
    uint16_t flags = 0;      // general purpose bits: level, UTF-8 name
    bool text = false;       // the internal attributes' text bit
    uint32_t mode = 0100644; // the Unix file type and permission bits
    uint16_t dosTime = 0;
    uint16_t dosDate = 0;
    std::optional<uint32_t> unixTime; // the extended timestamp, when it fits
    uint32_t crc = 0;
    uint64_t compressedSize = 0;
    uint64_t size = 0;
    uint64_t localHeaderOffset = 0;
    bool zip64 = false; // the local header carries 64-bit sizes
};

// General purpose bits for an entry: for a deflated one the level (bits 1
// and 2 as deflate writes them), and bit 11 for a name in UTF-8.
uint16_t ZipEntryFlags(int level, std::string_view name, bool stored = false);

// The modification time as Info-ZIP stores it: the DOS date and time in
// local time, rounded up to the next even second (1980-01-01 at the
// earliest, the end of 2107 at the latest), and the time in UTC for the
// extended timestamp, only from 1970 to 2038-01-19T03:14:07Z (what a signed
// 32-bit number holds and every reader reads alike).
void SetEntryTime(ZipEntryRecord& record, std::time_t modified);

// Whether an entry of this size needs 64-bit sizes in its local header:
// decided before its data is written, from the file's size alone (an entry
// whose deflated form would not fit is stored, and then fits).
bool NeedsZip64Sizes(uint64_t size);

// Whether the entry has a Zip64 extra in its local or its central header
// (64-bit sizes, or an offset past 4 GiB); both then say version 4.5.
bool NeedsZip64Extra(const ZipEntryRecord& record);

// The local header; its length does not depend on the sizes or the CRC,
// so it is written first and rewritten in place after the data.
std::string LocalHeader(const ZipEntryRecord& record);
std::string CentralHeader(const ZipEntryRecord& record);

// The Zip64 end record and its locator when needed, then the end record
// with the comment. The comment is at most kMaxZipCommentLength bytes.
std::string EndRecords(uint64_t entries, uint64_t centralOffset, uint64_t centralSize, std::string_view comment);

} // namespace zarvo
