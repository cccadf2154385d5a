#include "platform/PrivateFiles.h"

#include "platform/DurableFile.h"

#include <cerrno>
#include <fstream>
#include <mutex>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvo {

namespace fs = std::filesystem;

namespace {

constexpr mode_t kPrivateFile = S_IRUSR | S_IWUSR;

// The umask as the kernel reports it: reading it this way changes nothing,
// while umask() would set it for every thread for a moment.
std::optional<mode_t> umaskOfProcess()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0)
            return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return std::nullopt;
}

// The name itself, never what a link there points to; a pipe at it does
// not hold the program.
int openAtName(const fs::path& path, int flags)
{
    return ::open(path.c_str(), flags | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, kPrivateFile);
}

// What may be written as a work file: a regular file of this user with no
// second name, through which another's file would be written.
bool isOwnPlainFile(int fd)
{
    struct stat st {};
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink == 1;
}

// The user's own file at the name; something else there (a link, a pipe,
// another's file) is taken away by name, never followed, and a new file
// made in its place; one planted again meanwhile makes it fail.
int openExisting(const fs::path& path, int flags)
{
    const int fd = openAtName(path, flags);
    if (fd >= 0 && isOwnPlainFile(fd))
        return fd;
    if (fd >= 0)
        ::close(fd);
    if (::unlink(path.c_str()) != 0 && errno != ENOENT)
        return -1;
    return openAtName(path, flags | O_CREAT | O_EXCL);
}

// Blocking again, emptied when asked, and 0600.
bool makeReady(int fd, bool empties)
{
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0)
        return false;
    if (empties && ::ftruncate(fd, 0) != 0)
        return false;
    struct stat st {};
    return ::fstat(fd, &st) == 0 && ((st.st_mode & 07777) == kPrivateFile || ::fchmod(fd, kPrivateFile) == 0);
}

} // namespace

int openPrivateFile(const fs::path& path, int flags)
{
    // Emptied only once it is known to be the user's own file.
    const bool empties = (flags & O_TRUNC) != 0;
    flags &= ~O_TRUNC;
    int fd = openAtName(path, flags | O_CREAT | O_EXCL);
    if (fd < 0 && errno == EEXIST)
        fd = openExisting(path, flags);
    if (fd < 0)
        return -1;
    if (!makeReady(fd, empties)) {
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

std::FILE* openPrivateStream(const fs::path& path, bool append)
{
    const int fd = openPrivateFile(path, O_WRONLY | (append ? O_APPEND : O_TRUNC));
    if (fd < 0)
        return nullptr;
    std::FILE* stream = ::fdopen(fd, append ? "ab" : "wb");
    if (!stream)
        ::close(fd);
    return stream;
}

bool copyToPrivateFile(const fs::path& from, const fs::path& to)
{
    const int in = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    if (::fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(in);
        return false;
    }
    // Written only once it is known not to be the file being read.
    const int out = openPrivateFile(to, O_WRONLY);
    struct stat target {};
    bool ok = out >= 0 && ::fstat(out, &target) == 0 && (target.st_dev != st.st_dev || target.st_ino != st.st_ino);
    char buffer[65536];
    off_t copied = 0;
    while (ok) {
        const ssize_t n = ::read(in, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            ok = n == 0 && ::ftruncate(out, copied) == 0;
            break;
        }
        ok = WriteAll(out, buffer, static_cast<size_t>(n)) == 0;
        copied += n;
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    return ok;
}

bool rewritePrivateFile(const fs::path& path, const std::string& bytes)
{
    const int fd = openPrivateFile(path, O_WRONLY);
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, bytes.data(), bytes.size()) == 0 && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0;
    if (::close(fd) != 0)
        ok = false;
    return ok;
}

void createPrivateFolders(const fs::path& folder)
{
    std::error_code ec;
    if (folder.empty() || fs::is_directory(folder, ec))
        return;
    createPrivateFolders(folder.parent_path());
    ::mkdir(folder.c_str(), S_IRWXU);
}

mode_t modeByUmask(mode_t full)
{
    if (const auto mask = umaskOfProcess())
        return full & ~*mask;
    // Without /proc: read by setting it and putting it back, once, since
    // that changes it for every thread for a moment.
    static std::once_flag once;
    static mode_t asked = 022;
    std::call_once(once, [] {
        asked = ::umask(022);
        ::umask(asked);
    });
    return full & ~asked;
}

} // namespace zarvo
