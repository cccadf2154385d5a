#pragma once
// "--help" ("-h") and "--version": the platform's way to ask a program what
// it is, answered on standard output before anything starts.

#include <filesystem>
#include <string>

namespace zarvo {

// "zarvo32 3.15", then the copyright and the licence, a line each.
std::string VersionText();

// The forms of the command line, the options, the exit statuses, the
// folder where the settings file and the work files live, and the licence.
std::string UsageText(const std::filesystem::path& writableDir);

} // namespace zarvo
