#include "TightAddressSpace.h"

#include <regex>
#include <string>

#include "platform/TextFile.h"

namespace zarvo {

TightAddressSpace::TightAddressSpace(uint64_t roomBytes)
{
    const std::string status = readBytes("/proc/self/status").value_or("");
    std::smatch size;
    if (!std::regex_search(status, size, std::regex(R"(VmSize:\s+(\d+) kB)")) || ::getrlimit(RLIMIT_AS, &before_) != 0)
        return;
    const rlimit tight{std::stoull(size[1]) * 1024 + roomBytes, before_.rlim_max};
    set_ = ::setrlimit(RLIMIT_AS, &tight) == 0;
}

TightAddressSpace::~TightAddressSpace()
{
    if (set_)
        ::setrlimit(RLIMIT_AS, &before_);
}

} // namespace zarvo
