#pragma once
// "--help" ("-h") and "--version": the platform's way to ask a program what
// it is. Only the first argument is looked at: either one there is answered
// on standard output and the program ends; any other first argument that
// begins with "--" is an unknown option. Every other command line keeps its
// meaning, so a script named "--x" is loaded as "./--x".

#include <filesystem>
#include <string>
#include <vector>

namespace zarvo {

enum class InfoRequest { None, Help, Version, UnknownOption };

InfoRequest InfoRequestOf(const std::vector<std::string>& arguments);

// The one line for standard error: "unknown option: --x (see zarvo32 --help)".
std::string UnknownOptionText(const std::string& option);

// "Zarvo32 v3.15".
std::string VersionText();

// The forms of the command line, the exit statuses and the folder where
// the settings file and the work files live.
std::string UsageText(const std::filesystem::path& writableDir);

} // namespace zarvo
