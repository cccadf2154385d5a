#include "platform/RunningExecutable.h"

#include <system_error>

namespace zarvo {

std::filesystem::path RunningExecutable(const char* startedAs)
{
    std::error_code ec;
    auto linked = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec && !linked.empty())
        return linked;
    return startedAs ? std::filesystem::path(startedAs) : std::filesystem::path();
}

} // namespace zarvo
