#pragma once
// Zip names of a run that another user's file holds: in a folder others
// write to, the run could neither replace such a file nor should it.

#include <filesystem>
#include <optional>
#include <string>

namespace zarvo {

// The first file in the zip folder (by name) that is named like a zip of
// this archive name (IsZipOfArchive) and belongs to another user; a link
// counts by its own owner. Nothing when there is none or the folder cannot
// be listed.
std::optional<std::string> ZipNameOfAnotherUser(const std::filesystem::path& zipFolder, const std::string& archiveName);

} // namespace zarvo
