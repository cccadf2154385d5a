#pragma once
// What a user does when xdg-open could not open the help file or a folder:
// its status says what is missing, and the text says what to install or
// set. The launcher's result carries it.

#include <string>

namespace zarvo {

// What xdg-open was asked to open, which decides the program it needs.
enum class OpenedThing { HelpFile, Folder };

// "xdg-open ended with status N", followed for the statuses that mean a
// missing or failing program by what to install or set.
std::string XdgOpenFailure(int status, OpenedThing thing);

} // namespace zarvo
