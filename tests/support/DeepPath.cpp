#include "DeepPath.h"

#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvo {

namespace {

constexpr size_t kLongestPart = 200;

int openFolder(int at, const std::string& name)
{
    const int fd = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        throw std::runtime_error("cannot open the folder " + name);
    return fd;
}

} // namespace

std::string MakeDeepFile(const std::filesystem::path& below, size_t bytes)
{
    std::string path = below.string();
    if (bytes < path.size() + 2)
        throw std::runtime_error("the path is shorter than its folder");
    int fd = openFolder(AT_FDCWD, path);
    // A last part of at least two bytes, so that no folder name is empty.
    while (bytes - path.size() - 1 > kLongestPart + 2) {
        const std::string name(kLongestPart, 'd');
        ::mkdirat(fd, name.c_str(), 0700);
        const int next = openFolder(fd, name);
        ::close(fd);
        fd = next;
        path += "/" + name;
    }
    const std::string name(bytes - path.size() - 1, 'f');
    const int file = ::openat(fd, name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ::close(fd);
    const bool written = file >= 0 && ::write(file, "x", 1) == 1;
    if (file >= 0)
        ::close(file);
    if (!written)
        throw std::runtime_error("cannot write the deep file");
    return path + "/" + name;
}

} // namespace zarvo
