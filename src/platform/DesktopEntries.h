#pragma once
// The desktop entries (.desktop files) that name the user's programs, as
// the desktop's base directory rules place them.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace zarvo {

// The folders searched, most important first: $XDG_DATA_HOME (by default
// ~/.local/share), then each of $XDG_DATA_DIRS (by default /usr/local/share
// and /usr/share), each with "applications" added.
std::vector<std::filesystem::path> ApplicationFolders();

// The first desktop entry named in xdg-mime's answer ("gedit.desktop\n",
// "a.desktop;b.desktop"); empty when it names none.
std::string FirstDesktopId(const std::string& answer);

// The file of the entry in the first folder that holds it; nothing when
// none does or the name is no plain file name.
std::optional<std::filesystem::path> FindDesktopEntry(const std::string& id);

// How an entry says its program is started: the keys of its
// [Desktop Entry] group.
struct DesktopEntryLaunch {
    std::string exec;      // the Exec key as written, field codes and all
    bool terminal = false; // Terminal=true: the program runs in a terminal
};

// The entry's launch keys; nothing when the file cannot be read.
std::optional<DesktopEntryLaunch> ReadDesktopEntryLaunch(const std::filesystem::path& entry);

} // namespace zarvo
