#pragma once
// The entries of the small files that every zip of a release holds as they
// are (the nfo, the extras, a diz without numbers): an entry, read back
// from a zip that has checked out against its file, is written again into
// the next zips for as long as the file is the one it was read from (the
// same inode, size and times as before it was first read), so that a
// thousand floppies' zips do not each open, deflate and check it anew.

#include <cstdint>
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <sys/types.h>

#include "zip/ZipFormat.h"
#include "zip/ZipWriter.h"

namespace zarvo {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    bool operator==(const FileIdentity& other) const;
};

// A regular file's identity, or nothing when the path names none.
std::optional<FileIdentity> IdentityOf(const std::string& path);

class RepeatedEntries {
public:
    // Files larger than this are written anew for every zip.
    static constexpr uint64_t kMostBytes = 64 * 1024;

    struct Entry {
        ZipEntryRecord record; // its localHeaderOffset is the earlier zip's
        std::string bytes;     // the local header and the data
    };

    // The entry made of the item at this level, when its file is still
    // the one it was made from and its local header holds at `offset` (the
    // version it says depends on whether the offset needs Zip64).
    const Entry* find(const ZipItem& item, int level, uint64_t offset) const;
    // `file` is the identity the item's file had before it was read.
    void remember(const ZipItem& item, int level, const FileIdentity& file, Entry entry);
    void clear() { kept_.clear(); }

private:
    struct Kept {
        ZipItem item;
        int level = 0;
        FileIdentity file;
        Entry entry;
    };
    std::map<std::string, Kept> kept_; // by the item's path
};

} // namespace zarvo
