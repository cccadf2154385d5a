#pragma once
// A file read at any offset from several threads at once. It is open only
// while it is read (each read opens it again and makes sure it is still the
// same file), so a zip may hold any number of them. Its reads are virtual
// so that a test can stand in a file that fails.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>

namespace zarvo {

class ReadOnlyFile {
public:
    // Check isOpen(); error() then holds the system's errno.
    explicit ReadOnlyFile(const std::filesystem::path& path);
    virtual ~ReadOnlyFile() = default;
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    // Whether it opened as a regular file.
    bool isOpen() const { return opened_; }
    int error() const { return error_; }
    uint64_t size() const { return size_; }
    std::time_t modified() const { return modified_; }
    uint32_t mode() const { return mode_; } // file type and permission bits

    // Reads exactly len bytes at offset. Returns 0, the errno of a failed
    // read, kEndedEarly when the file is shorter, or kReplaced when its
    // path names another file now.
    virtual int readAt(uint64_t offset, void* out, size_t len) const;
    // Writes exactly len bytes from offset into outFd at outOffset, inside
    // the kernel where it can. The same returns as readAt, or the errno of
    // a failed write.
    virtual int copyTo(int outFd, uint64_t outOffset, uint64_t offset, uint64_t len) const;
    // The size the file has now (0 when its path names another file).
    uint64_t currentSize() const;
    // Whether the path still names this file (not one put in its place).
    bool isStillAt(const std::filesystem::path& path) const;

    static constexpr int kEndedEarly = -1;
    static constexpr int kReplaced = -2;

private:
    std::filesystem::path path_;
    bool opened_ = false;
    int error_ = 0;
    uint64_t size_ = 0;
    std::time_t modified_ = 0;
    uint32_t mode_ = 0;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
};

} // namespace zarvo
