// "Delete volumes": what a run left in its work folder goes, and only that.

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "run/FinishRelease.h"

namespace zarvo {

namespace {

std::string systemReason(int error)
{
    return std::strerror(error);
}

// The names directly in the folder opened as fd, "." and ".." left out.
std::optional<std::vector<std::string>> namesIn(int fd)
{
    const int listed = ::dup(fd);
    DIR* dir = listed < 0 ? nullptr : ::fdopendir(listed);
    if (!dir) {
        if (listed >= 0)
            ::close(listed);
        return std::nullopt;
    }
    std::vector<std::string> names;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

// Looked at last just before it goes: a regular file of this user (the
// run's volumes and record are nothing else); anything else stays.
std::optional<std::string> deleteOne(int fd, const std::filesystem::path& folder, const std::string& name)
{
    const std::string path = (folder / name).string();
    struct stat info {};
    if (::fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? std::nullopt
                               : std::optional<std::string>("cannot look at " + path + ": " + systemReason(errno));
    if (!S_ISREG(info.st_mode) || info.st_uid != ::geteuid())
        return path + " stays: it is not a file the run made";
    if (::unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT)
        return "cannot delete " + path + ": " + systemReason(errno);
    return std::nullopt;
}

} // namespace

std::optional<std::string> DeleteWorkVolumes(const std::filesystem::path& workFolder)
{
    const int fd = ::open(workFolder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return "cannot open the work folder " + workFolder.string() + ": " + systemReason(errno);
    struct stat info {};
    if (::fstat(fd, &info) != 0 || info.st_uid != ::geteuid()) {
        ::close(fd);
        return "the work folder " + workFolder.string() + " belongs to another user";
    }
    const auto names = namesIn(fd);
    if (!names) {
        const int error = errno;
        ::close(fd);
        return "cannot list the work folder " + workFolder.string() + ": " + systemReason(error);
    }
    std::optional<std::string> kept;
    for (const std::string& name : *names)
        if (auto why = deleteOne(fd, workFolder, name); why && !kept)
            kept = why;
    ::close(fd);
    if (kept)
        return kept;
    if (::rmdir(workFolder.c_str()) != 0)
        return "cannot remove the work folder " + workFolder.string() + ": " + systemReason(errno);
    return std::nullopt;
}

} // namespace zarvo
