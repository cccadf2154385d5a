#pragma once
// A program folder of a test's own, laid from the files the build lays into
// its program folder. Copies of the program started from the build's folder
// write there too (the settings file, the work files, the one-copy socket):
// none of that reaches the test's folder, and the test's copies of the
// program never meet those copies.

#include <filesystem>

namespace zarvo {

// The build's program folder holds the program.
bool ProgramIsBuilt();

// Lays the program's files into `folder` (made when missing) as copies of
// their own, so that whatever a test's program writes stays in the test;
// returns the folder.
std::filesystem::path LayProgramFolder(const std::filesystem::path& folder);

} // namespace zarvo
