/*
 * Scans the zip folder once, in whatever order it lists, keeping the smallest matching name whose
 * owner is not the effective user.
 */
#include "run/ZipsOfOtherUsers.h"

#include <sys/stat.h>
#include <unistd.h>

#include <system_error>

#include "run/ZipNames.h"

namespace zarvo {

namespace fs = std::filesystem;

std::optional<std::string> ZipNameOfAnotherUser(const fs::path& zipFolder, const std::string& archiveName)
{
    std::optional<std::string> first;
    std::error_code ec;
    for (fs::directory_iterator it(zipFolder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // With "b" held, "c" is passed over without an lstat, while "a" is still tested and may
        // replace it.
        if (!IsZipOfArchive(name, archiveName) || (first && *first < name))
            continue;
        struct stat info {};
        if (::lstat(it->path().c_str(), &info) == 0 && info.st_uid != ::geteuid())
            first = name;
    }
    return first;
}

} // namespace zarvo
