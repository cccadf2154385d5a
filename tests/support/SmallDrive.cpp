#include "SmallDrive.h"

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace zarvo {

SmallDrive::SmallDrive(const std::filesystem::path& folder, std::uint64_t bytes)
    : folder_(folder)
{
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    if (::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0)
        mounted_ = true;
    else
        why_ = std::string("cannot mount a small tmpfs for a full disk: ") + std::strerror(errno);
}

SmallDrive::~SmallDrive()
{
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

} // namespace zarvo
