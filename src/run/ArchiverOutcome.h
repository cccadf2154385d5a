#pragma once
// What the archiver's end tells the run: the one-line reason of a failure,
// from its exit status and the last line of its error output.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace zarvo {

// The last line of the error output that says what went wrong. A line
// that only gives the system's text for the line before it (rar writes
// "Write error in the file demo.part3.rar", then the system's text on a
// line of its own) gives way to that line; the program's own name in front
// ("ace: ") is left out. Empty when the output holds no line.
std::string LastErrorLine(const std::string& errorOutput, const std::string& program);

// "rar ended with status 5: Write error in the file demo.part3.rar", or
// without the colon part when there is no error line.
std::string ArchiverFailureReason(const std::string& program, int exitStatus, const std::string& lastErrorLine);

// Why the archiver did not start: "rar was not found" when it is not there
// (startError ENOENT), else the system's own reason, as "rar could not be
// started: Too many open files".
std::string ArchiverStartFailureReason(const std::string& program, int startError);

// rar's status when it could not open a file.
inline constexpr int kRarOpenError = 6;

// rar cannot be told to pass over a link that points nowhere: it opens it
// all the same, writes "Cannot open PATH" and the system's text on a line
// of its own, and ends with status 6. True when the error output holds
// such pairs and nothing else, each naming one of the links given.
bool OnlyTheseLinksUnopened(const std::string& errorOutput, const std::vector<std::string>& links);

// The last bytes of a file (its whole text when it is shorter); empty when
// it cannot be read. The archiver may have written a great deal.
std::string FileTail(const std::filesystem::path& file, std::size_t maxBytes = 64 * 1024);

} // namespace zarvo
