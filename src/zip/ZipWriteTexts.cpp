/*
 * Turns error numbers into words: the faults with a text of their own are matched first, and any
 * other number is looked up as an errno.
 */
#include "zip/ZipWriteTexts.h"

#include <filesystem>
#include <system_error>

#include "platform/ReadOnlyFile.h"
#include "zip/UnfinishedZip.h"

namespace zarvo {

std::string SystemText(int error)
{
    return std::generic_category().message(error);
}

std::string ReadText(int error)
{
    if (error == ReadOnlyFile::kEndedEarly)
        return "it got shorter while it was read";
    if (error == ReadOnlyFile::kReplaced)
        return "it was removed or replaced while it was read";
    return SystemText(error);
}

std::string ZipFileText(int error)
{
    if (error == UnfinishedZip::kReplaced)
        return "it is not the file that was written and checked";
    return SystemText(error);
}

std::string BareName(const std::string& path)
{
    // Empty for a path that ends in a slash: "folder/" has no filename.
    return std::filesystem::path(path).filename().string();
}

} // namespace zarvo
