#include "extras/WorkFiles.h"

#include <cstdio>

#include "platform/PrivateFiles.h"

namespace zarvo {

namespace fs = std::filesystem;

bool isSameFile(const fs::path& a, const fs::path& b)
{
    std::error_code ec;
    const bool same = fs::equivalent(a, b, ec);
    return !ec && same;
}

bool copyWithNormalAttributes(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    if (!fs::is_regular_file(from, ec) || isSameFile(from, to))
        return false;
    return copyToPrivateFile(from, to);
}

std::optional<std::string> nameAfterLastSlash(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::nullopt;
    return path.substr(slash + 1);
}

std::optional<fs::path> ensureTempFile(const ProgramPlaces& places, const std::string& name)
{
    createPrivateFolders(places.tempFolder());
    const fs::path file = places.tempFolder() / name;
    // Append mode creates a missing file and leaves an existing one as it is.
    std::FILE* f = openPrivateStream(file, true);
    if (!f)
        return std::nullopt;
    std::fclose(f);
    return file;
}

} // namespace zarvo
