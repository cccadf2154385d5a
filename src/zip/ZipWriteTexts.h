#pragma once
// The words of the writer's failures: the system's reason for an errno, and
// the faults of its own (a file that changed while it was read, a zip that
// is not the file that was written).

#include <string>

namespace zarvo {

std::string SystemText(int error);
// A read's error, ReadOnlyFile's own faults among them.
std::string ReadText(int error);
// An errno, or the unfinished zip's own fault.
std::string ZipFileText(int error);
// "demo01.zip" of "folder/demo01.zip".
std::string BareName(const std::string& path);

} // namespace zarvo
