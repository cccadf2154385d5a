#pragma once
// A task on another thread that throws must fail what it was doing, not end
// the program: what the caught exception says, as a failure's reason.

#include <string>

namespace zarvo {

// Inside a catch block: "out of memory" for std::bad_alloc, else the
// exception's own text.
std::string CurrentExceptionText();

} // namespace zarvo
