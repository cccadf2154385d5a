#include "platform/DurableFile.h"

#include "platform/PrivateFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace zarvo {

namespace fs = std::filesystem;

namespace {

constexpr int kMaxLinkHops = 40;

// The file a path names once its symbolic links are followed; the last
// target may not exist yet. ELOOP after too many links.
int followLinks(fs::path path, fs::path& target)
{
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
            target = path;
            return 0;
        }
        std::error_code ec;
        const fs::path next = fs::read_symlink(path, ec);
        if (ec)
            return ec.value();
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
    return ELOOP;
}

} // namespace

fs::path FollowedLinks(const fs::path& path)
{
    fs::path target;
    return followLinks(path, target) == 0 ? target : path;
}

namespace {

// The temporary file beside the target: removed unless it took its place.
class TemporaryBeside {
public:
    explicit TemporaryBeside(const fs::path& target)
        : path_((target.parent_path() / ("." + target.filename().string() + ".XXXXXX")).string())
    {
        fd_ = ::mkostemp(path_.data(), O_CLOEXEC);
        if (fd_ < 0)
            error_ = errno;
    }
    ~TemporaryBeside()
    {
        if (fd_ >= 0)
            ::close(fd_);
        if (error_ == 0 && !renamed_)
            ::unlink(path_.c_str());
    }
    TemporaryBeside(const TemporaryBeside&) = delete;
    TemporaryBeside& operator=(const TemporaryBeside&) = delete;

    int error() const { return error_; }
    int fd() const { return fd_; }

    // Closes it and renames it over the target.
    int renameOver(const fs::path& target)
    {
        const int closed = ::close(fd_);
        fd_ = -1;
        if (closed != 0)
            return errno;
        if (::rename(path_.c_str(), target.c_str()) != 0)
            return errno;
        renamed_ = true;
        return 0;
    }

private:
    std::string path_;
    int fd_ = -1;
    int error_ = 0;
    bool renamed_ = false;
};

} // namespace

mode_t NewFileMode()
{
    return modeByUmask(0666);
}

int WriteAll(int fd, const char* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return 0;
}

int WriteAllAt(int fd, uint64_t offset, const void* data, size_t size)
{
    const auto* p = static_cast<const unsigned char*>(data);
    while (size > 0) {
        const ssize_t n = ::pwrite(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        p += n;
        offset += static_cast<uint64_t>(n);
        size -= static_cast<size_t>(n);
    }
    return 0;
}

bool ReadAllAt(int fd, uint64_t offset, void* out, size_t size)
{
    auto* p = static_cast<unsigned char*>(out);
    while (size > 0) {
        const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        offset += static_cast<uint64_t>(n);
        size -= static_cast<size_t>(n);
    }
    return true;
}

int SyncFolder(const fs::path& folder)
{
    const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = 0;
    if (::fsync(fd) != 0 && errno != EINVAL && errno != ENOTSUP)
        error = errno;
    ::close(fd);
    return error;
}

namespace {

// The bytes under a temporary name beside the target, then renamed over
// it; `old` is the regular file replaced, whose owner and mode the new one
// keeps, or null.
int replaceWith(const fs::path& target, const std::string& bytes, const struct stat* old, mode_t newMode)
{
    TemporaryBeside temporary(target);
    if (temporary.error() != 0)
        return temporary.error();
    if (const int e = WriteAll(temporary.fd(), bytes.data(), bytes.size()))
        return e;
    // Another owner's file stays theirs where this user may say so; where
    // not, the new file is this user's.
    if (old && ::fchown(temporary.fd(), old->st_uid, old->st_gid) != 0) {
    }
    if (::fchmod(temporary.fd(), old ? (old->st_mode & 07777) : newMode) != 0)
        return errno;
    if (::fsync(temporary.fd()) != 0)
        return errno;
    if (const int e = temporary.renameOver(target))
        return e;
    return SyncFolder(target.parent_path());
}

// 0 when what a stat or lstat of `result` saw may be replaced: nothing,
// or a regular file; otherwise the errno.
int whyNotReplaceable(int result, const struct stat& info)
{
    if (result != 0)
        return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    return S_ISREG(info.st_mode) ? 0 : EINVAL;
}

} // namespace

int ReplaceFileSafely(const fs::path& path, const std::string& bytes)
{
    fs::path target;
    if (const int e = followLinks(path, target))
        return e;
    struct stat old {};
    const int found = ::stat(target.c_str(), &old);
    if (const int e = whyNotReplaceable(found, old))
        return e;
    return replaceWith(target, bytes, found == 0 ? &old : nullptr, NewFileMode());
}

int ReplaceFolderEntrySafely(const fs::path& path, const std::string& bytes)
{
    struct stat old {};
    const int found = ::lstat(path.c_str(), &old);
    if (found != 0 || !S_ISLNK(old.st_mode))
        if (const int e = whyNotReplaceable(found, old))
            return e;
    return replaceWith(path, bytes, nullptr, NewFileMode());
}

int ReplacePrivateFileSafely(const fs::path& path, const std::string& bytes)
{
    // Whatever stands at a work file's name but a folder gives way.
    struct stat old {};
    if (::lstat(path.c_str(), &old) == 0 && S_ISDIR(old.st_mode))
        return EISDIR;
    return replaceWith(path, bytes, nullptr, S_IRUSR | S_IWUSR);
}

} // namespace zarvo
