#include "platform/DesktopEntries.h"

#include <cstdlib>
#include <sstream>

namespace zarvo {

namespace fs = std::filesystem;

namespace {

std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Relative entries are to be ignored by the rules.
void addAbsolute(std::vector<fs::path>& folders, const fs::path& base)
{
    if (base.is_absolute())
        folders.push_back(base / "applications");
}

} // namespace

std::vector<fs::path> ApplicationFolders()
{
    std::vector<fs::path> folders;
    const std::string dataHome = variable("XDG_DATA_HOME");
    const std::string home = variable("HOME");
    if (!dataHome.empty())
        addAbsolute(folders, dataHome);
    else if (!home.empty())
        addAbsolute(folders, fs::path(home) / ".local/share");
    std::string dataDirs = variable("XDG_DATA_DIRS");
    if (dataDirs.empty())
        dataDirs = "/usr/local/share:/usr/share";
    std::istringstream dirs(dataDirs);
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty())
            addAbsolute(folders, dir);
    return folders;
}

std::string FirstDesktopId(const std::string& answer)
{
    const std::string first = answer.substr(0, answer.find_first_of(";\n"));
    const size_t start = first.find_first_not_of(" \t\r");
    if (start == std::string::npos)
        return {};
    return first.substr(start, first.find_last_not_of(" \t\r") + 1 - start);
}

std::optional<fs::path> FindDesktopEntry(const std::string& id)
{
    // An entry's name comes from the user's settings: it never leads out of
    // the applications folders.
    if (id.empty() || id.find('/') != std::string::npos || id == "." || id == "..")
        return std::nullopt;
    for (const fs::path& folder : ApplicationFolders()) {
        std::error_code ec;
        const fs::path entry = folder / id;
        if (fs::is_regular_file(entry, ec))
            return entry;
    }
    return std::nullopt;
}

} // namespace zarvo
