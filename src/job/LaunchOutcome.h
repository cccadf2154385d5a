#pragma once
// What the window shows when the desktop could not open a file or an
// address: nothing goes only to a terminal.

#include <string>

#include "job/Outcome.h"
#include "platform/Launcher.h"

namespace zarvo {

// Nothing when a program was started; else an error box that names the
// file or address and what is missing.
Outcome OutcomeOfLaunch(const std::string& opened, const LaunchResult& result);

} // namespace zarvo
