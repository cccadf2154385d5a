#include "platform/ReadOnlyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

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

int ReadOnlyFile::readAt(uint64_t offset, void* out, size_t len) const
{
    const OpenForRead file(path_);
    if (file.fd < 0)
        return errno == ENOENT ? kReplaced : errno;
    struct stat st {};
    if (::fstat(file.fd, &st) != 0)
        return errno;
    if (st.st_dev != device_ || st.st_ino != inode_)
        return kReplaced;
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
