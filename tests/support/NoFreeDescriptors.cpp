#include "NoFreeDescriptors.h"

#include <unistd.h>

namespace zarvo {

NoFreeDescriptors::NoFreeDescriptors()
{
    ::getrlimit(RLIMIT_NOFILE, &saved_);
    const int lowestFree = ::dup(STDIN_FILENO);
    ::close(lowestFree);
    struct rlimit lowered = saved_;
    lowered.rlim_cur = static_cast<rlim_t>(lowestFree);
    ::setrlimit(RLIMIT_NOFILE, &lowered);
}

NoFreeDescriptors::~NoFreeDescriptors()
{
    ::setrlimit(RLIMIT_NOFILE, &saved_);
}

} // namespace zarvo
