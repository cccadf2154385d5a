#pragma once
// A job keeps its paths as the script or the user gave them; each use takes
// a relative one from the folder the job's script was opened from.

#include <filesystem>
#include <string>

namespace zarvo {

// The path as it is used: a relative one taken from `from`, without its "."
// steps. An absolute path, an empty one (no path given) and any path without
// a folder to take it from stay as they are.
std::string ResolvedPath(const std::string& path, const std::filesystem::path& from);

// A skip list (entries each ended by CR LF) with every entry resolved; the
// line ends stay as they are.
std::string ResolvedSkipList(const std::string& skipList, const std::filesystem::path& from);

} // namespace zarvo
