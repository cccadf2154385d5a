// Loaded with LD_PRELOAD into a program a test starts. The first call of
// $PAUSE_SHIM_CALL ("rename": a file gets a name, "unlink": one is removed)
// on a path ending with $PAUSE_SHIM_SUFFIX makes $PAUSE_SHIM_MARK once it
// is done, and then waits while $PAUSE_SHIM_HOLD exists: the test acts at
// that very step (a signal just after a zip is named), then lets the
// program go on.

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

bool endsWith(const char* path, const char* suffix)
{
    const size_t n = std::strlen(path);
    const size_t m = std::strlen(suffix);
    return n >= m && std::strcmp(path + n - m, suffix) == 0;
}

void pauseAfter(const char* call, const char* path, int result)
{
    static std::atomic<bool> paused{false};
    const char* asked = std::getenv("PAUSE_SHIM_CALL");
    if (!asked || std::strcmp(asked, call) != 0)
        return;
    const char* suffix = std::getenv("PAUSE_SHIM_SUFFIX");
    const char* mark = std::getenv("PAUSE_SHIM_MARK");
    const char* hold = std::getenv("PAUSE_SHIM_HOLD");
    if (result != 0 || !path || !suffix || !*suffix || !mark || !hold || !endsWith(path, suffix) ||
        paused.exchange(true))
        return;
    const int saved = errno;
    const int fd = ::open(mark, O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd >= 0)
        ::close(fd);
    while (::access(hold, F_OK) == 0)
        ::usleep(20000);
    errno = saved;
}

template <typename Function>
Function next(const char* name)
{
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}

} // namespace

extern "C" {

int rename(const char* from, const char* to)
{
    static const auto real = next<int (*)(const char*, const char*)>("rename");
    const int result = real(from, to);
    pauseAfter("rename", to, result);
    return result;
}

int renameat(int fromFolder, const char* from, int toFolder, const char* to)
{
    static const auto real = next<int (*)(int, const char*, int, const char*)>("renameat");
    const int result = real(fromFolder, from, toFolder, to);
    pauseAfter("rename", to, result);
    return result;
}

int renameat2(int fromFolder, const char* from, int toFolder, const char* to, unsigned int flags)
{
    static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
    const int result = real(fromFolder, from, toFolder, to, flags);
    pauseAfter("rename", to, result);
    return result;
}

int unlink(const char* path)
{
    static const auto real = next<int (*)(const char*)>("unlink");
    const int result = real(path);
    pauseAfter("unlink", path, result);
    return result;
}

int unlinkat(int folder, const char* path, int flags)
{
    static const auto real = next<int (*)(int, const char*, int)>("unlinkat");
    const int result = real(folder, path, flags);
    pauseAfter("unlink", path, result);
    return result;
}

} // extern "C"
