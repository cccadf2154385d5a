#include "extras/WorkFiles.h"

#include <cerrno>
#include <cstdio>

#include <sys/stat.h>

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

bool ensureWorkingCopies(const ProgramPlaces& places)
{
    const fs::path folder = places.workingCopies();
    if (::mkdir(folder.c_str(), S_IRWXU) != 0 && errno != EEXIST)
        return false;
    std::error_code ec;
    return fs::symlink_status(folder, ec).type() == fs::file_type::directory;
}

void removeWorkingCopies(const ProgramPlaces& places, const std::string& nfoFileName)
{
    std::error_code ec; // a file held open elsewhere must not stop the rest
    fs::remove(places.workingDiz(), ec);
    // A name that is no plain file name would reach the folder itself.
    if (!nfoFileName.empty() && nfoFileName != "." && nfoFileName != "..")
        fs::remove(places.workingNfo(nfoFileName), ec);
    fs::remove(places.workingCopies(), ec); // only when empty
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
