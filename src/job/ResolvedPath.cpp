#include "job/ResolvedPath.h"

#include <cstring>

#include "platform/TextFile.h"

namespace zarvo {

std::string ResolvedPath(const std::string& path, const std::filesystem::path& from)
{
    if (path.empty() || from.empty() || std::filesystem::path(path).is_absolute())
        return path;
    // "./src" is "src", so that it compares with the paths the dialogs give;
    // ".." stays, since the folder before it may be a link.
    std::filesystem::path resolved = from;
    for (const auto& part : std::filesystem::path(path))
        if (part != ".")
            resolved /= part;
    return resolved.string();
}

std::string ResolvedSkipList(const std::string& skipList, const std::filesystem::path& from)
{
    std::string resolved;
    size_t start = 0;
    while (start < skipList.size()) {
        const size_t end = skipList.find(kCrLf, start);
        const size_t stop = end == std::string::npos ? skipList.size() : end;
        resolved += ResolvedPath(skipList.substr(start, stop - start), from);
        if (end == std::string::npos)
            break;
        resolved += kCrLf;
        start = end + std::strlen(kCrLf);
    }
    return resolved;
}

} // namespace zarvo
