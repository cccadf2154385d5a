#pragma once
// Reads a written zip back for the tests: entries in their order, with
// method, level flags, CRC, mode, time and bytes, and the zip comment.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarvo {

struct ZipEntryInfo {
    std::string name;
    uint64_t size = 0;
    uint64_t compressedSize = 0;
    uint32_t crc = 0;
    uint16_t method = 0;
    uint16_t levelFlags = 0;               // general purpose bits 1 and 2
    bool text = false;                     // the internal attributes' text bit
    uint8_t madeBy = 0;                    // the system: 3 for Unix
    uint32_t mode = 0;                     // from the external attributes
    std::optional<uint32_t> unixTime;      // the central extended timestamp
    std::optional<uint32_t> localUnixTime; // the local one
    uint16_t localVersion = 0;             // needed to extract, by the local header
    uint16_t centralVersion = 0;           // and by the central one
    std::string bytes;
};

struct ZipContents {
    std::vector<ZipEntryInfo> entries;
    std::string comment;

    std::vector<std::string> names() const;
    const ZipEntryInfo* find(const std::string& name) const;
};

// Nothing when the file is no readable zip.
std::optional<ZipContents> ReadZip(const std::filesystem::path& zip);

// The volumes of a release taken out of its zips (each zip's first entry)
// into `out`, unpacked there by `unpack` (a command line the first
// volume's name is appended to) and removed again: the folder then holds
// what the release unpacks to. Test failures name what went wrong.
void UnpackRelease(const std::filesystem::path& zips, const std::filesystem::path& out, const std::string& unpack);

// The size raw deflate by zlib at this level makes of the bytes.
size_t ZlibDeflatedSize(const std::string& bytes, int level);

// Files of a folder, names only, sorted.
std::vector<std::string> FileNamesIn(const std::filesystem::path& folder);
// The same of a work folder, but for the record of its set: the volumes.
std::vector<std::string> VolumesIn(const std::filesystem::path& workFolder);

} // namespace zarvo
