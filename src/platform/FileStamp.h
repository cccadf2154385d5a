#pragma once
// What tells one file from another, and the same file before and after a
// change: its device and inode, its size and its modification time to the
// nanosecond.

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zarvo {

struct FileStamp {
    uint64_t device = 0, inode = 0, size = 0;
    int64_t modifiedNs = 0;

    bool operator==(const FileStamp&) const = default;
    // The same file, whatever its size and time now.
    bool sameFile(const FileStamp& other) const { return device == other.device && inode == other.inode; }
};

FileStamp StampOf(const struct stat& info);
// The stamp of a regular file at the path, its links not followed;
// nothing for anything else.
std::optional<FileStamp> StampOf(const std::filesystem::path& file);

} // namespace zarvo
