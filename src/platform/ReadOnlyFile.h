#pragma once
// A file opened for reading at any offset from several threads at once.

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <filesystem>

namespace zarvo {

class ReadOnlyFile {
public:
    // Check isOpen(); error() then holds the system's errno.
    explicit ReadOnlyFile(const std::filesystem::path& path);
    ~ReadOnlyFile();
    ReadOnlyFile(const ReadOnlyFile&) = delete;
    ReadOnlyFile& operator=(const ReadOnlyFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    int error() const { return error_; }
    uint64_t size() const { return size_; }
    std::time_t modified() const { return modified_; }
    uint32_t mode() const { return mode_; } // file type and permission bits

    // Reads exactly len bytes at offset. Returns 0, the errno of a failed
    // read, or kEndedEarly when the file is shorter.
    int readAt(uint64_t offset, void* out, size_t len) const;
    // The size the file has now.
    uint64_t currentSize() const;
    // Whether the path still names this file (not one put in its place).
    bool isStillAt(const std::filesystem::path& path) const;

    static constexpr int kEndedEarly = -1;

private:
    int fd_ = -1;
    int error_ = 0;
    uint64_t size_ = 0;
    std::time_t modified_ = 0;
    uint32_t mode_ = 0;
    uint64_t device_ = 0;
    uint64_t inode_ = 0;
};

} // namespace zarvo
