/*
 * Keeps the last entry remembered for each source path and offers it again while the item, the
 * level and the file on disk still match.
 */
#include "zip/RepeatedEntries.h"

#include <sys/stat.h>

namespace zarvo {

namespace {

bool sameTime(const timespec& a, const timespec& b)
{
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

// The change time gives away a rewrite that kept the size and put the modification time back.
bool FileIdentity::operator==(const FileIdentity& other) const
{
    return device == other.device && inode == other.inode && size == other.size && sameTime(modified, other.modified) &&
           sameTime(changed, other.changed);
}

std::optional<FileIdentity> IdentityOf(const std::string& path)
{
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return std::nullopt;
    return FileIdentity{info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim};
}

const RepeatedEntries::Entry* RepeatedEntries::find(const ZipItem& item, int level, uint64_t offset) const
{
    const auto it = kept_.find(item.path);
    if (it == kept_.end())
        return nullptr;
    const Kept& k = it->second;
    if (k.level != level || k.item.entryName != item.entryName || k.item.madeFrom != item.madeFrom ||
        k.item.changedCopy != item.changedCopy)
        return nullptr;
    // Only this copy takes the new offset; the entry returned still holds its old one.
    ZipEntryRecord moved = k.entry.record;
    moved.localHeaderOffset = offset;
    if (NeedsZip64Extra(moved) != NeedsZip64Extra(k.entry.record))
        return nullptr;
    const auto now = IdentityOf(item.path);
    if (!now || !(*now == k.file))
        return nullptr;
    // Points into kept_, so a later remember for the same path overwrites what the caller holds.
    return &k.entry;
}

void RepeatedEntries::remember(const ZipItem& item, int level, const FileIdentity& file, Entry entry)
{
    // The same path at another level replaces the earlier entry.
    kept_[item.path] = {item, level, file, std::move(entry)};
}

} // namespace zarvo
