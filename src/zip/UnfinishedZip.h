#pragma once
// The zip while it is written, as NAME.zip.RANDOM.partial: a name nobody
// can take beforehand in a folder others write to. Private until it is
// finished; removed unless it was renamed to its name.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/FileStamp.h"

namespace zarvo {

// How the name of a zip being written ends: NAME.zip.RANDOM.partial.
inline constexpr const char* kUnfinishedZipSuffix = ".partial";

// The zip name of an unfinished zip's file name: NAME.zip from
// NAME.zip.RANDOM.partial, or from NAME.zip.partial as older versions
// wrote it; nothing for any other name.
std::optional<std::string> UnfinishedZipName(const std::string& fileName);

class UnfinishedZip {
public:
    // The observer is told the file's size after each write (for tests).
    UnfinishedZip(const std::string& zipPath, const std::function<void(uint64_t)>& observer);
    ~UnfinishedZip();
    UnfinishedZip(const UnfinishedZip&) = delete;
    UnfinishedZip& operator=(const UnfinishedZip&) = delete;

    // 0 or the errno. A name that is taken is tried again with another part.
    int create();

    // -1 while it is closed.
    int fd() const { return fd_; }
    // The file created: its device and inode tell it from any other.
    const FileStamp& identity() const { return identity_; }
    const std::string& path() const { return path_; }
    uint64_t size() const { return size_; }

    // Writes at the end; 0 or the errno.
    int append(const void* data, size_t len);
    int append(const std::string& bytes) { return append(bytes.data(), bytes.size()); }
    // Room for len bytes that a worker writes: the file's end moves on now.
    uint64_t reserve(uint64_t len);
    int writeAt(uint64_t offset, const void* data, size_t len) const;
    // Drops what was written from `size` on.
    int cutTo(uint64_t size);

    // Starts writing what this thread wrote into the file to the disk, so
    // that the sync which names it later has little left to wait for; for
    // a few small items it is not worth the call (the workers' copies
    // start their own).
    void startWriteback();
    // Closes the file while it waits, so that the zips waiting hold no
    // descriptor; 0 or the errno.
    int close();
    // Opens it again (when closed) by its name, and only when that is the
    // file created: kReplaced when another file took its place.
    int reopen();
    // Gives the file the release's mode and brings it to the disk.
    int syncToDisk();
    // The zip's name (which may not be the one it was made for), replacing
    // any file of that name; after syncToDisk. kReplaced when the file that
    // took the name is not the one created.
    int takeName(const std::string& zipPath);

    // Not an errno: the name no longer leads to the file created.
    static constexpr int kReplaced = -1;
    // The zip and then its folder entry are on the disk before this
    // returns, so the volume may go.
    int finishAs(const std::string& zipPath);

private:
    // 0 when the name, its link not followed, is the regular file created;
    // kReplaced when it is another file, the errno when it cannot be looked at.
    int whyNotCreated(const std::string& name) const;

    std::string zipPath_;
    std::string path_;
    const std::function<void(uint64_t)>& observer_;
    int fd_ = -1;
    FileStamp identity_;
    uint64_t size_ = 0;
    uint64_t appendedSinceWriteback_ = 0;
    bool renamed_ = false;
};

} // namespace zarvo
