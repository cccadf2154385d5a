#pragma once
// The set's checksum file: NAME.sfv beside the zips of a run, one line a
// zip with the CRC-32 of the whole zip file, in the form that cksfv -f
// reads. It is written only once the whole set is made.

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "platform/FileCrc.h"

namespace zarvo {

struct ZipChecksum {
    std::string zipName; // "demo01.zip"
    uint32_t crc = 0;
};

// The zip folder's checksum file of the set ("zips/demo.sfv"); setName is
// the zips' base name without their number.
std::string ChecksumFilePath(const std::string& zipFolder, const std::string& setName);

// "; Zarvo32 v3.15 1998-09-05", then "demo01.zip 1A2B3C4D" for each zip in
// the order given; every line ends in CR LF.
std::string ChecksumFileText(const std::tm& today, const std::vector<ZipChecksum>& zips);

// The lines of the zips of a run: each finished zip is read back (from the
// page cache) beside the writing of the next.
class ZipChecksums {
public:
    ZipChecksums() = default;
    ZipChecksums(const ZipChecksums&) = delete;
    ZipChecksums& operator=(const ZipChecksums&) = delete;
    ~ZipChecksums();

    void add(const std::string& zipPath);
    // Every zip's line in the order added; the reason when a zip could not
    // be read back.
    std::optional<std::string> collect(std::vector<ZipChecksum>& zips);

private:
    std::vector<std::pair<std::string, std::future<FileCrc>>> pending_;
};

// In a folder others write to, another user's checksum file could not be
// replaced (nor should it be): the reason, or nothing when there is none.
std::optional<std::string> ChecksumFileOfAnotherUser(const std::filesystem::path& sfvPath);

// Writes the file under a temporary name and renames it over an older one
// (a link in its place is replaced, never followed); the reason when it
// could not be written.
std::optional<std::string> WriteChecksumFile(const std::filesystem::path& sfvPath, const std::tm& today,
                                             const std::vector<ZipChecksum>& zips);

// An older checksum file no longer tells the truth once a zip of its set
// has been replaced: it goes, whatever the item says.
void RemoveOlderChecksumFile(const std::filesystem::path& sfvPath);

} // namespace zarvo
