#pragma once
// Standard error: every line the program writes there begins with
// "zarvo32: ", so that a line in a cron mail or a build log says whose it
// is, and holds one line also when a name in it holds a line break.

#include <string>

namespace zarvo {

inline constexpr const char* kErrorLinePrefix = "zarvo32: ";

// "zarvo32: " + the text as one line + "\n".
std::string ErrorLineText(const std::string& text);

// Writes ErrorLineText(text) on standard error and flushes it.
void WriteErrorLine(const std::string& text);

} // namespace zarvo
