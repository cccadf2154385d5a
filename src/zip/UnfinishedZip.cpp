/*
 * Writes a zip under a temporary name beside its final one and moves it to that name once its
 * bytes are on the disk. create() opens the file and records its device and inode, and later steps
 * that go by name compare against that record before they trust the name. Data goes in by offset:
 * append() and reserve() both move size_, the end that the next piece starts from. finishAs() then
 * runs the closing steps in order: sync the file, rename it, sync the folder. Results are 0, an
 * errno or kReplaced.
 */
#include "zip/UnfinishedZip.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <random>

#include "platform/DurableFile.h"

namespace zarvo {

namespace {

constexpr int kUnfinishedNameAttempts = 100;
constexpr size_t kRandomPartLength = 6;
constexpr const char kRandomPartLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
// Below this the writer's own writes are not worth a writeback of their own.
constexpr uint64_t kWritebackBytes = 1024 * 1024;

// Six letters or digits from the system's random source.
std::string randomNamePart()
{
    unsigned char bytes[kRandomPartLength];
    size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = ::getrandom(bytes + got, sizeof bytes - got, 0);
        if (n > 0)
            got += static_cast<size_t>(n);
        else if (errno != EINTR)
            break;
    }
    // When getrandom stops short, all six bytes are drawn again from random_device.
    if (got < sizeof bytes) {
        std::random_device device;
        for (auto& b : bytes)
            b = static_cast<unsigned char>(device());
    }
    std::string part;
    // The array's size counts its closing zero, hence the minus one: 62 letters, so byte 200 gives
    // index 14, an O.
    for (const unsigned char b : bytes)
        part += kRandomPartLetters[b % (sizeof kRandomPartLetters - 1)];
    return part;
}

} // namespace

// The zip name of an unfinished zip's file name: NAME.zip from
// NAME.zip.RANDOM.partial, or from NAME.zip.partial as older versions
// wrote it; nothing for any other name.
std::optional<std::string> UnfinishedZipName(const std::string& fileName)
{
    const std::string suffix = kUnfinishedZipSuffix;
    if (!fileName.ends_with(suffix))
        return std::nullopt;
    std::string zipName = fileName.substr(0, fileName.size() - suffix.size());
    if (!zipName.ends_with(".zip")) {
        // For A.zip.aB3dE9.partial the suffix is already off; the last dot is at 5, six characters
        // follow it, and A.zip is left. Only the length of that part is checked, not its letters.
        const size_t dot = zipName.rfind('.');
        if (dot == std::string::npos || zipName.size() - dot - 1 != kRandomPartLength)
            return std::nullopt;
        zipName.erase(dot);
    }
    // Four characters would be a bare .zip with no name before it.
    if (!zipName.ends_with(".zip") || zipName.size() == 4)
        return std::nullopt;
    return zipName;
}

// The observer is kept by reference, so it must outlive this object.
UnfinishedZip::UnfinishedZip(const std::string& zipPath, const std::function<void(uint64_t)>& observer)
    : zipPath_(zipPath)
    , observer_(observer)
{
}

UnfinishedZip::~UnfinishedZip()
{
    if (fd_ >= 0)
        ::close(fd_);
    // Only the file created: in a folder others write to, another may be
    // at its name now.
    if (!path_.empty() && !renamed_ && whyNotCreated(path_) == 0)
        ::unlink(path_.c_str());
}

int UnfinishedZip::create()
{
    for (int attempt = 0; attempt < kUnfinishedNameAttempts; ++attempt) {
        const std::string path = zipPath_ + "." + randomNamePart() + kUnfinishedZipSuffix;
        // O_EXCL makes the open fail on a name that exists, even as a link, so the file is new;
        // only EEXIST leads to another attempt.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd_ >= 0) {
            struct stat info {};
            if (::fstat(fd_, &info) != 0) {
                // Saved first, since close and unlink may change errno. path_ is not set yet, so
                // the destructor would not remove this file.
                const int error = errno;
                ::close(fd_);
                fd_ = -1;
                ::unlink(path.c_str());
                return error;
            }
            path_ = path;
            identity_ = StampOf(info);
            return 0;
        }
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

int UnfinishedZip::append(const void* data, size_t len)
{
    if (const int e = writeAt(size_, data, len))
        return e;
    // Moved only after a full write: a failed append leaves the end where it was.
    size_ += len;
    appendedSinceWriteback_ += len;
    if (observer_)
        observer_(size_);
    return 0;
}

uint64_t UnfinishedZip::reserve(uint64_t len)
{
    // Nothing is written here; the caller must fill the range through writeAt or the descriptor.
    const uint64_t at = size_;
    size_ += len;
    if (observer_)
        observer_(size_);
    return at;
}

int UnfinishedZip::writeAt(uint64_t offset, const void* data, size_t len) const
{
    return WriteAllAt(fd_, offset, data, len);
}

int UnfinishedZip::cutTo(uint64_t size)
{
    if (::ftruncate(fd_, static_cast<off_t>(size)) != 0)
        return errno;
    size_ = size;
    return 0;
}

void UnfinishedZip::startWriteback()
{
    if (appendedSinceWriteback_ < kWritebackBytes)
        return;
    appendedSinceWriteback_ = 0;
    // A length of 0 means up to the file's end. The result is dropped because syncToDisk still
    // does the real sync.
    static_cast<void>(::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE));
}

int UnfinishedZip::close()
{
    if (fd_ < 0)
        return 0;
    const int closed = ::close(fd_);
    // Forgotten even when close fails, so that the destructor does not close the number again.
    fd_ = -1;
    return closed != 0 ? errno : 0;
}

int UnfinishedZip::whyNotCreated(const std::string& name) const
{
    struct stat named {};
    if (::lstat(name.c_str(), &named) != 0)
        return errno;
    return S_ISREG(named.st_mode) && StampOf(named).sameFile(identity_) ? 0 : kReplaced;
}

int UnfinishedZip::reopen()
{
    if (fd_ >= 0)
        return 0;
    // Another user's file (a device, a pipe) put at its name is not opened.
    if (const int e = whyNotCreated(path_))
        return e;
    const int fd = ::open(path_.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno == ELOOP ? kReplaced : errno;
    // The name may have changed hands since the look above, so the opened file itself is compared.
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !StampOf(info).sameFile(identity_)) {
        ::close(fd);
        return kReplaced;
    }
    fd_ = fd;
    return 0;
}

int UnfinishedZip::syncToDisk()
{
    if (const int e = reopen())
        return e;
    // The mode is set before the sync, so that fsync covers it too.
    if (::fchmod(fd_, NewFileMode()) != 0 || ::fsync(fd_) != 0)
        return errno;
    return close();
}

int UnfinishedZip::takeName(const std::string& zipPath)
{
    if (::rename(path_.c_str(), zipPath.c_str()) != 0)
        return errno;
    // The temporary name is gone either way: nothing of it to remove.
    renamed_ = true;
    if (whyNotCreated(zipPath) != 0)
        return kReplaced;
    return 0;
}

int UnfinishedZip::finishAs(const std::string& zipPath)
{
    if (const int e = syncToDisk())
        return e;
    if (const int e = takeName(zipPath))
        return e;
    return SyncFolder(std::filesystem::path(zipPath).parent_path());
}

} // namespace zarvo
