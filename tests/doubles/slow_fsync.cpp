// A disk whose flushes are slow, as a USB stick's or a network share's:
// loaded with LD_PRELOAD, fsync and fdatasync wait $SLOW_FSYNC_MS
// milliseconds (30 when unset) before they do their work.

#include <dlfcn.h>
#include <time.h>

#include <cerrno>
#include <cstdlib>

namespace {

using SyncCall = int (*)(int);

void waitAsADiskDoes()
{
    const char* text = std::getenv("SLOW_FSYNC_MS");
    const long ms = text ? std::strtol(text, nullptr, 10) : 30;
    timespec pause{ms / 1000, (ms % 1000) * 1000000};
    while (::nanosleep(&pause, &pause) != 0 && errno == EINTR) {
    }
}

int callReal(const char* name, int fd)
{
    const auto real = reinterpret_cast<SyncCall>(::dlsym(RTLD_NEXT, name));
    if (!real) {
        errno = ENOSYS;
        return -1;
    }
    return real(fd);
}

} // namespace

extern "C" int fsync(int fd)
{
    const int saved = errno;
    waitAsADiskDoes();
    errno = saved;
    return callReal("fsync", fd);
}

extern "C" int fdatasync(int fd)
{
    const int saved = errno;
    waitAsADiskDoes();
    errno = saved;
    return callReal("fdatasync", fd);
}
