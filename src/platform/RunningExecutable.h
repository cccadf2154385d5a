#pragma once
// The path of the running program as the system holds it: bytes, before any
// toolkit has started (a folder name need not be valid UTF-8).

#include <filesystem>

namespace zarvo {

// The link /proc/self/exe; the name the program was started by when the
// link cannot be read.
std::filesystem::path RunningExecutable(const char* startedAs);

} // namespace zarvo
