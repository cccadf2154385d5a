#include "platform/ReadOnlyFile.h"

#include "platform/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace zarvo {

namespace {

// Closes the descriptor when the read is over.
struct OpenForRead {
    int fd;
    explicit OpenForRead(const std::filesystem::path& path)
        : fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC))
    {
    }
    ~OpenForRead()
    {
        if (fd >= 0)
            ::close(fd);
    }
    OpenForRead(const OpenForRead&) = delete;
    OpenForRead& operator=(const OpenForRead&) = delete;
};

} // namespace

ReadOnlyFile::ReadOnlyFile(const std::filesystem::path& path)
    : path_(path)
{
    const OpenForRead file(path);
    if (file.fd < 0) {
        error_ = errno;
        return;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) {
        error_ = errno;
    } else if (!S_ISREG(st.st_mode)) {
        error_ = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    } else {
        size_ = static_cast<uint64_t>(st.st_size);
        modified_ = st.st_mtime;
        mode_ = static_cast<uint32_t>(st.st_mode);
        device_ = st.st_dev;
        inode_ = st.st_ino;
        opened_ = true;
    }
}

namespace {

// 0 when the descriptor is open on this file, else the errno or kReplaced.
int sameFile(const OpenForRead& file, uint64_t device, uint64_t inode)
{
    if (file.fd < 0)
        return errno == ENOENT ? ReadOnlyFile::kReplaced : errno;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        return errno;
    if (st.st_dev != device || st.st_ino != inode)
        return ReadOnlyFile::kReplaced;
    return 0;
}

// The copy in user space, where the kernel cannot copy between the two.
int copyByReading(int in, int out, uint64_t offset, uint64_t outOffset, uint64_t len)
{
    constexpr size_t kPiece = 256 * 1024;
    std::vector<unsigned char> piece(static_cast<size_t>(std::min<uint64_t>(kPiece, len)));
    while (len > 0) {
        const ssize_t n = ::pread(in, piece.data(), static_cast<size_t>(std::min<uint64_t>(piece.size(), len)),
                                  static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return ReadOnlyFile::kEndedEarly;
        if (const int e = WriteAllAt(out, outOffset, piece.data(), static_cast<size_t>(n)))
            return e;
        offset += static_cast<uint64_t>(n);
        outOffset += static_cast<uint64_t>(n);
        len -= static_cast<uint64_t>(n);
    }
    return 0;
}

} // namespace

int ReadOnlyFile::copyTo(int outFd, uint64_t outOffset, uint64_t offset, uint64_t len) const
{
    const OpenForRead file(path_);
    if (const int e = sameFile(file, device_, inode_))
        return e;
    auto in = static_cast<off_t>(offset);
    auto out = static_cast<off_t>(outOffset);
    while (len > 0) {
        const ssize_t n = ::copy_file_range(file.fd, &in, outFd, &out, static_cast<size_t>(len), 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP))
            return copyByReading(file.fd, outFd, static_cast<uint64_t>(in), static_cast<uint64_t>(out), len);
        if (n < 0)
            return errno;
        if (n == 0)
            return kEndedEarly;
        len -= static_cast<uint64_t>(n);
    }
    return 0;
}

int ReadOnlyFile::readAt(uint64_t offset, void* out, size_t len) const
{
    const OpenForRead file(path_);
    if (const int e = sameFile(file, device_, inode_))
        return e;
    auto* dest = static_cast<unsigned char*>(out);
    while (len > 0) {
        const ssize_t n = ::pread(file.fd, dest, len, static_cast<off_t>(offset));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return kEndedEarly;
        dest += n;
        offset += static_cast<uint64_t>(n);
        len -= static_cast<size_t>(n);
    }
    return 0;
}

uint64_t ReadOnlyFile::currentSize() const
{
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0 || st.st_dev != device_ || st.st_ino != inode_)
        return 0;
    return static_cast<uint64_t>(st.st_size);
}

bool ReadOnlyFile::isStillAt(const std::filesystem::path& path) const
{
    struct stat st {};
    return opened_ && ::stat(path.c_str(), &st) == 0 && st.st_dev == device_ && st.st_ino == inode_ &&
           static_cast<uint64_t>(st.st_size) == size_ && st.st_mtime == modified_;
}

} // namespace zarvo
