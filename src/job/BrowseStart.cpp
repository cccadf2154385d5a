/*
 * Picks the folder a Browse dialog opens in: the first of two texts that leads to an existing
 * folder, itself or through its parent.
 */
#include "job/BrowseStart.h"

#include "job/ResolvedPath.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

fs::path existingFolderOf(const std::string& text, const fs::path& base)
{
    if (text.empty())
        return {};
    fs::path path = ResolvedPath(text, base);
    std::error_code ec;
    if (fs::is_directory(path, ec))
        return path;
    // Only one level up is tried: for /a/b/c.rip with /a/b gone the result is empty, even when /a
    // exists.
    fs::path parent = path.parent_path();
    if (!parent.empty() && fs::is_directory(parent, ec))
        return parent;
    return {};
}

} // namespace

fs::path BrowseStartFolder(const std::string& value, const std::string& fallback, const fs::path& base)
{
    fs::path folder = existingFolderOf(value, base);
    return folder.empty() ? existingFolderOf(fallback, base) : folder;
}

} // namespace zarvo
