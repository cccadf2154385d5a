#pragma once
// The paths a run opens, against what can take them: the system opens a
// path of at most PATH_MAX bytes with its NUL, and ace stores each name
// (the source's own name, "\" and the path below it) in at most 512 bytes.
// A path beyond either would stop the archiver or the zips part way.

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "job/PackagingJob.h"

namespace zarvo {

inline constexpr uint64_t kLongestOpenedPath = PATH_MAX - 1;
inline constexpr uint64_t kLongestAceName = 512;

// A path longer than its program takes.
struct PathTooLong {
    std::string what;    // "a path below the source"
    std::string program; // "rar", "ace"; empty for the zips
    std::string path;    // the path of the job it comes from: the source, the work drive, the zip folder
    uint64_t bytes = 0;  // its length as the program has it
    uint64_t limit = 0;
    std::string why; // the program's own reason: "File name too long"
};

// source: the path the archiver is given; longestBelow: the longest path
// below a folder source (the measurement's longestName), 0 for a file.
std::optional<PathTooLong> SourcePathTooLong(Archiver archiver, const std::string& source, uint64_t longestBelow);

// The volumes' paths: the work folder on the work drive, then the longest
// name a volume of the set can have (ace's with ".partial" while it is written).
std::optional<PathTooLong> VolumePathTooLong(Archiver archiver, const std::string& workDrive,
                                             const std::string& longestVolumeName);

// The zips' paths: the zip folder, then the longest name a zip of the set
// can have, with the part it has while it is written (".RRRRRR.partial").
std::optional<PathTooLong> ZipPathTooLong(const std::string& zipFolder, const std::string& longestZipName);

// "a path below the source is too long for rar: File name too long (4,434
// bytes, at most 4,095): /home/u/src"
std::string PathTooLongReason(const PathTooLong& tooLong);

} // namespace zarvo
