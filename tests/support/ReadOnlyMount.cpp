#include "ReadOnlyMount.h"

#include <cerrno>
#include <system_error>

#include <sys/mount.h>

namespace zarvo {

ReadOnlyMount::ReadOnlyMount(const std::filesystem::path& folder)
    : folder_(folder)
{
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", MS_RDONLY | MS_NOSUID | MS_NODEV, "size=64k") == 0;
    if (!mounted_)
        error_ = std::generic_category().message(errno);
}

ReadOnlyMount::~ReadOnlyMount()
{
    if (mounted_)
        ::umount2(folder_.c_str(), MNT_DETACH);
}

} // namespace zarvo
