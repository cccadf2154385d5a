#pragma once
// Removes many files at once: the pages of large files are freed by
// several processors side by side, where one would free them in turn.

#include <filesystem>
#include <vector>

namespace zarvo {

// The files that could not be removed, in the order given.
std::vector<std::filesystem::path> RemoveFiles(const std::vector<std::filesystem::path>& files);

} // namespace zarvo
