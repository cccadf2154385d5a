#pragma once
// The scripts opened or saved last, newest first: each once, at most
// kRecentScriptsKept of them, each an absolute path on one line.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zarvo {

inline constexpr size_t kRecentScriptsKept = 8;
// A longer line is no path this program wrote.
inline constexpr size_t kRecentScriptLineMax = 4096;

using RecentScripts = std::vector<std::string>;

// The path as the list keeps it: made absolute from the start folder, as
// the script was opened from there. Empty when it cannot be kept (empty,
// relative with no start folder, too long, or holding a line break).
std::string RecentScriptEntry(const std::string& path, const std::filesystem::path& startFolder);

// The entry moved (or added) to the top; the oldest beyond the bound go.
RecentScripts WithRecentScript(const RecentScripts& list, const std::string& entry);
RecentScripts WithoutRecentScript(const RecentScripts& list, const std::string& entry);

// The list from the file's lines: the first kRecentScriptsKept usable
// ones, skipping lines that are no entry and repeats.
RecentScripts ParseRecentScripts(const std::vector<std::string>& lines);

} // namespace zarvo
