#pragma once
// Where a Browse dialog starts: at the folder of what its field names, so
// that the user goes on from where the job already points.

#include <filesystem>
#include <string>

namespace zarvo {

// The folder of value (a folder, or a file whose folder exists even when
// the file is gone), else that of fallback, each taken from base when
// relative; empty when neither names an existing folder, and the dialog
// then starts in the home folder.
std::filesystem::path BrowseStartFolder(const std::string& value, const std::string& fallback,
                                        const std::filesystem::path& base);

} // namespace zarvo
