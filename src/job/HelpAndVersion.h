#pragma once
// "--help" and "--version": the platform's way to ask a program what it is.
// Either one as the whole command line is answered on standard output and
// the program ends; any other command line keeps its meaning, so a script
// named "--help" is loaded as "./--help".

#include <filesystem>
#include <string>
#include <vector>

namespace zarvo {

enum class InfoRequest { None, Help, Version };

InfoRequest InfoRequestOf(const std::vector<std::string>& arguments);

// "Zarvo32 v3.15".
std::string VersionText();

// The forms of the command line, the exit statuses and the folder where
// the settings file and the work files live.
std::string UsageText(const std::filesystem::path& writableDir);

} // namespace zarvo
