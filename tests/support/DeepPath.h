#pragma once
// A file at the end of folders of long names, its whole path of an exact
// length: made relative to each folder in turn, so it may be longer than
// the system opens by name.

#include <cstddef>
#include <filesystem>
#include <string>

namespace zarvo {

// Makes folders of names of at most 200 bytes below `below` (which must
// exist) and a file of one byte at their end, so that the file's path is
// `bytes` long. Gives the path of the file.
std::string MakeDeepFile(const std::filesystem::path& below, size_t bytes);

} // namespace zarvo
