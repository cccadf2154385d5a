#pragma once
// The record of a set: written into the work folder by the zip stage once
// the archiver has ended well, before the first zip, it holds what a later
// finish needs to make the zips the run did not name exactly as the run
// would have made them, and what tells whether the files it names are
// still those the run used. A work folder without it holds no complete
// set. Each batch of zips that takes its names adds a line for each zip
// (synced before any of their volumes goes).

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "job/PackagingJob.h"

namespace zarvo {

// In the work folder beside the volumes; no archiver writes a name that
// begins with a dot, and no listing of volumes counts it.
inline const char* const kReleaseRecordName = ".zarvo32-release";
// The record's own format, the first line's number: a finish reads only
// the versions it knows.
inline constexpr int kReleaseRecordFormat = 1;

// A file of the user's as the run read it: the diz, the nfo, an extra, the
// zip comment.
struct RecordedFile {
    std::string kind; // "diz", "nfo", "extra", "comment"
    std::string path; // as the run used it (resolved)
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    uint32_t crc = 0; // CRC-32 of its bytes

    bool operator==(const RecordedFile&) const = default;
};

// A volume as the archiver left it.
struct RecordedVolume {
    std::string name; // bare, in the work folder
    uint64_t size = 0;
    int64_t modifiedNs = 0;
    uint64_t inode = 0;

    bool operator==(const RecordedVolume&) const = default;
};

// A zip the run named.
struct RecordedZip {
    int index = 0;    // its number in the release, 1 first
    std::string path; // where it took its name
    uint64_t size = 0;
    uint64_t inode = 0;
    uint32_t volumeCrc = 0; // the CRC-32 its first volume's entry carries
    // The times its entries of the working diz and nfo carry.
    int64_t dizTimeNs = 0;
    int64_t nfoTimeNs = 0;

    bool operator==(const RecordedZip&) const = default;
};

struct ReleaseRecord {
    int format = kReleaseRecordFormat;
    std::string programVersion;
    // The job the run started with, as its script's lines (ScriptLines), and
    // the folder its relative paths were taken from.
    std::vector<std::string> scriptLines;
    std::string resolveFrom;
    Archiver archiver = Archiver::Rar;
    // The date the zip stage took (a "$" run's names carry it; the checksum
    // file's header always does): year, month 1-12, day, hour, minute, second.
    bool dated = false;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    std::string dateStamp; // what the names carry, empty without "$"
    std::string zipFolder; // resolved
    int compressionLevel = 6;
    bool zipCommentOn = false;
    std::string zipCommentPath;
    bool checksumFileOn = false;
    bool threeDigitNumbers = false;
    int zipCount = 0; // the count the diz numbering and the zip numbers use
    std::string nfoFileName;
    std::vector<RecordedVolume> volumes; // in the archiver's order
    std::vector<RecordedFile> releaseFiles;
    std::vector<RecordedZip> named; // in the order they took their names

    bool operator==(const ReleaseRecord&) const = default;
};

std::filesystem::path ReleaseRecordPath(const std::filesystem::path& workFolder);

// Whether the folder holds a record (a regular file at the name, links not
// followed); says nothing of whose it is or what it holds.
bool HoldsReleaseRecord(const std::filesystem::path& workFolder);

// The record as text, one field to a line, and back. The text is the
// record's first part; lines of named zips follow it as they are added.
std::string ReleaseRecordText(const ReleaseRecord& record);
std::string NamedZipLine(const RecordedZip& zip);

struct ReleaseRecordRead {
    std::optional<ReleaseRecord> record;
    std::string reason; // why not, naming the record
};

// Parses the text; a format it does not know, a missing or malformed line
// is refused with the reason.
ReleaseRecordRead ParseReleaseRecord(const std::string& text, const std::filesystem::path& shownAs);

// Writes the record into the work folder: 0600, to a temporary name, synced
// and renamed, the folder synced. 0 or the errno.
int WriteReleaseRecord(const std::filesystem::path& workFolder, const ReleaseRecord& record);

// Adds the lines of zips that took their names to the record and syncs
// it; 0 or the errno.
int AppendNamedZips(const std::filesystem::path& workFolder, const std::vector<RecordedZip>& zips);

// Reads the record of a work folder (only a regular file of at most a few
// megabytes); the reason when it cannot be read or parsed.
ReleaseRecordRead ReadReleaseRecord(const std::filesystem::path& workFolder);

// Removes the record, so that an empty work folder can go; false when it
// stays.
bool RemoveReleaseRecord(const std::filesystem::path& workFolder);

} // namespace zarvo
