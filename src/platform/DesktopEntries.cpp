#include "platform/DesktopEntries.h"

#include <cstdlib>
#include <fstream>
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

// The spaces around a key and its value are not part of them.
std::string trimmed(const std::string& text)
{
    const size_t start = text.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : text.substr(start, text.find_last_not_of(' ') + 1 - start);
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

std::optional<DesktopEntryLaunch> ReadDesktopEntryLaunch(const fs::path& entry)
{
    std::ifstream in(entry, std::ios::binary);
    if (!in)
        return std::nullopt;
    DesktopEntryLaunch launch;
    bool inMainGroup = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.starts_with('[')) {
            inMainGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inMainGroup)
            continue;
        const size_t equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        const std::string key = trimmed(line.substr(0, equals));
        const std::string value = trimmed(line.substr(equals + 1));
        if (key == "Exec")
            launch.exec = value;
        else if (key == "Terminal")
            launch.terminal = value == "true";
    }
    return launch;
}

} // namespace zarvo
