#pragma once
// The entries of a skip list and what each must be: one line of the
// archiver's exclusion file, naming something that exists.

#include <string>
#include <vector>

namespace zarvo {

// The exclusion file holds one entry a line, so a name holding a line
// break (LF or CR) cannot be an entry: it would skip other files.
inline constexpr const char* kLineBreakInSkipPath = "Line breaks aren't allowed in skip path";
bool HoldsLineBreak(const std::string& path);

// The entries in order, up to the first empty one. An entry ends at CR
// (with the LF after it); a lone LF stays inside the entry.
std::vector<std::string> SkipEntries(const std::string& skipList);

// A skip entry after a load: one ending in "*" must find something as a
// pattern (folders included), any other must be an existing file.
bool SkipEntryExists(const std::string& entry);

} // namespace zarvo
