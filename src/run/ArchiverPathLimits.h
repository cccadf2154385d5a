#pragma once
// The paths the archiver is given and opens, against what it can take: the
// system opens a path of at most PATH_MAX bytes with its NUL, and ace
// stores each name (the source's own name, "\" and the path below it) in
// at most 512 bytes. A path beyond either would stop the archiver part way.

#include <climits>
#include <cstdint>
#include <optional>
#include <string>

#include "job/PackagingJob.h"

namespace zarvo {

inline constexpr uint64_t kLongestOpenedPath = PATH_MAX - 1;
inline constexpr uint64_t kLongestAceName = 512;

// A path longer than the archiver takes.
struct PathTooLong {
    std::string what;   // "a path below the source"
    std::string path;   // the path of the job it comes from: the source or the work drive
    uint64_t bytes = 0; // its length as the archiver has it
    uint64_t limit = 0;
    std::string why; // the archiver's own reason: "File name too long"
};

// source: the path the archiver is given; longestBelow: the longest path
// below a folder source (the measurement's longestName), 0 for a file.
std::optional<PathTooLong> SourcePathTooLong(Archiver archiver, const std::string& source, uint64_t longestBelow);

// The volumes' paths: the work folder on the work drive, then the longest
// name a volume of the set can have (ace's with ".partial" while it is written).
std::optional<PathTooLong> VolumePathTooLong(Archiver archiver, const std::string& workDrive,
                                             const std::string& longestVolumeName);

// "a path below the source is too long for rar: File name too long (4,434
// bytes, at most 4,095): /home/u/src"
std::string PathTooLongReason(Archiver archiver, const PathTooLong& tooLong);

} // namespace zarvo
