#pragma once
// Where the script dialogs start and what name Save script writes, so that
// a saved script is found again by its type and in its folder.

#include <filesystem>
#include <string>

#include "platform/ProgramPlaces.h"

namespace zarvo {

inline const char* const kScriptExtension = ".rip";

// The name as typed, with ".rip" added when its file name has no
// extension ("job" is written as "job.rip", "job.txt" as typed).
std::string WithScriptExtension(const std::string& typed);

// The folder of the script opened or saved last in this session when it
// is still there (lastScriptFolder empty: none yet); before that the
// user's home folder, where the user's own files are.
std::filesystem::path ScriptDialogFolder(const std::filesystem::path& lastScriptFolder, const ProgramPlaces& places);

// The folder a script path names, taken from startFolder when it is
// relative; empty for an empty path.
std::filesystem::path FolderOfScript(const std::string& scriptPath, const std::filesystem::path& startFolder);

// The folder a script's relative paths are taken from: that of the file a
// save writes, the script path taken from startFolder when relative, its
// links followed, and its folder without links or ".." steps where it
// exists. Empty for an empty path.
std::filesystem::path ScriptPathsFolder(const std::string& scriptPath, const std::filesystem::path& startFolder);

} // namespace zarvo
