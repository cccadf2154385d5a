#pragma once
// What an archive name may hold. It names the volumes in the work folder
// and the zips in the zip folder, so it must stay one plain file name there.

#include <string>

namespace zarvo {

enum class NameFault {
    None,
    Space,
    Path,      // "/", "." or "..", a NUL or another control character
    Backslash, // a folder separator in the zips and for ACE
};

// A space is told first, as before the other rules; a backslash last.
NameFault ArchiveNameFault(const std::string& name);

} // namespace zarvo
