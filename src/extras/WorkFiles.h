#pragma once
// File steps shared by the diz, nfo and zip comment handling.

#include <filesystem>
#include <optional>
#include <string>

#include "platform/ProgramPlaces.h"

namespace zarvo {

// Both paths name one existing file (also through links); false when
// either is missing.
bool isSameFile(const std::filesystem::path& a, const std::filesystem::path& b);

// Copies a regular file over `to` and leaves the copy writable and private
// to the user (0600). Refuses a copy onto the file itself, which would
// empty it.
bool copyWithNormalAttributes(const std::filesystem::path& from, const std::filesystem::path& to);

// The folder of the working copies, made private to the user when missing;
// false when it cannot be made or is not a folder.
bool ensureWorkingCopies(const ProgramPlaces& places);

// Deletes the working diz, the working nfo of that name and then their
// folder when nothing else is left in it.
void removeWorkingCopies(const ProgramPlaces& places, const std::string& nfoFileName);

// Everything after the last "/"; nothing when the path has none.
std::optional<std::string> nameAfterLastSlash(const std::string& path);

// The file `name` in the temp folder, created empty and private (with the
// folder) when missing and left as it is when it exists; nothing when it
// cannot be made.
std::optional<std::filesystem::path> ensureTempFile(const ProgramPlaces& places, const std::string& name);

} // namespace zarvo
