#include "platform/FolderAccess.h"

#include <cerrno>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvo {

std::optional<std::string> FolderWriteProblem(const std::filesystem::path& folder)
{
    struct stat info {};
    if (::stat(folder.c_str(), &info) != 0)
        return std::generic_category().message(errno);
    if (!S_ISDIR(info.st_mode))
        return std::generic_category().message(ENOTDIR);
    // The effective ids decide, as they do for the zips written later; a
    // read-only mount answers EROFS also to root.
    if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0)
        return std::generic_category().message(errno);
    return std::nullopt;
}

} // namespace zarvo
