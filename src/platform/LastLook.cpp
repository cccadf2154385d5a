/*
 * Opens the zip folder once, keeps the descriptor or the errno, and later compares first the zip
 * and then the volume with their earlier stamps, returning the first mismatch as text.
 */
#include "platform/LastLook.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace zarvo {

namespace fs = std::filesystem;

ZipFolderLook::ZipFolderLook(const fs::path& folder)
    : folder_(folder)
{
    fd_ = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        error_ = errno;
}

ZipFolderLook::~ZipFolderLook()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::optional<std::string> ZipFolderLook::whyVolumeStays(const fs::path& zipPath, const FileStamp& zip,
                                                         const fs::path& volume, const FileStamp& checked) const
{
    const std::string kept = "the volume " + volume.string() + " was kept: ";
    if (fd_ < 0)
        return kept + "cannot open the zip folder " + folder_.string() + ": " + std::generic_category().message(error_);
    struct stat named {};
    // The name is looked up through the held descriptor, so the answer concerns the folder opened
    // at construction, even if its path has been renamed since.
    if (::fstatat(fd_, zipPath.filename().c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(named.st_mode) ||
        !StampOf(named).sameFile(zip))
        return kept + zipPath.string() + " is not the zip that was written and checked";
    // A missing volume yields no stamp, which also differs from checked.
    if (StampOf(volume) != checked)
        return kept + "it changed after its zip was checked";
    return std::nullopt;
}

} // namespace zarvo
