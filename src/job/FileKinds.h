#pragma once
// The kinds of file the job's paths must name, and the one line saying
// that a path does not.

#include <string>

namespace zarvo {

// What the zip stage reads as a file: a device or a pipe counts as missing.
bool IsRegularFile(const std::string& path);
bool IsFolder(const std::string& path);

// "the diz "x" does not exist", or that it is not of the kind needed
// ("the extra "x" is not a folder").
std::string NotThereReason(const std::string& what, const std::string& path, const char* kind = "a regular file");

} // namespace zarvo
