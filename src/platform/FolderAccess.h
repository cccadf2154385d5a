#pragma once
// Whether this process may create files in a folder, asked of the system
// without writing anything.

#include <filesystem>
#include <optional>
#include <string>

namespace zarvo {

// Nothing when files can be created in the folder; otherwise the system's
// reason ("Permission denied", "Read-only file system", "Not a directory").
std::optional<std::string> FolderWriteProblem(const std::filesystem::path& folder);

} // namespace zarvo
