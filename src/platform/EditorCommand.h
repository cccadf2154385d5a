#pragma once
// Which command opens a file in the desktop's program for plain text:
// gio launch with its desktop entry, as the desktop itself would; or, for
// a program that needs a terminal (Terminal=true, as vim's entry has), its
// own command in the desktop's terminal, since gio launch cannot start it
// there. The launcher runs what is decided here.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/DesktopEntries.h"

namespace zarvo {

inline const char* const kTerminalProgram = "x-terminal-emulator";

// What is known of the program for plain text.
struct TextProgram {
    std::string id;                  // "vim.desktop", as xdg-mime names it
    std::filesystem::path entryFile; // its desktop entry
    DesktopEntryLaunch launch;
    bool terminalInstalled = false; // kTerminalProgram is on PATH
};

struct EditorCommand {
    std::string program; // empty when nothing can be started: see problem
    std::vector<std::string> arguments;
    std::string problem;
    std::string package; // where the program comes from, when it is missing
    std::string shownAs; // how a failure names the command
};

// The command that opens path (given also as its file URL) in the program.
EditorCommand EditorCommandFor(const TextProgram& editor, const std::string& path, const std::string& fileUrl);

} // namespace zarvo
