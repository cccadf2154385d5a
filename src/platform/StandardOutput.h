#pragma once
// Standard output at the program's end: what was printed there and never
// got there (a full disk, a pipe nobody reads, a closed descriptor) makes
// the answer a failure, said in one line on standard error.

#include <optional>
#include <string>

namespace zarvo {

// Flushes and closes standard output. The line for standard error when
// something written there did not get there ("cannot write to standard
// output: No space left on device"); nothing when it all did, or when the
// descriptor was closed and nothing was written to it. writeError is the
// errno of a write that failed before (a text longer than the buffer
// fails as it is written), for the line when the close has none.
std::optional<std::string> CloseStandardOutput(int writeError = 0);

} // namespace zarvo
