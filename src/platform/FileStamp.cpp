/*
 * Reduces a stat result to the values that identify a file and reveal a change to it.
 */
#include "platform/FileStamp.h"

namespace zarvo {

FileStamp StampOf(const struct stat& info)
{
    return FileStamp{static_cast<uint64_t>(info.st_dev), static_cast<uint64_t>(info.st_ino),
                     static_cast<uint64_t>(info.st_size),
                     static_cast<int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec};
}

std::optional<FileStamp> StampOf(const std::filesystem::path& file)
{
    struct stat info {};
    // lstat reports a link itself, so a link fails S_ISREG even when its target is a regular file.
    if (::lstat(file.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return StampOf(info);
}

} // namespace zarvo
