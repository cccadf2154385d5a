#pragma once
// The exclusion file handed to the archiver: the skip list followed by one
// more CR LF.

#include <optional>
#include <string>
#include <vector>

#include "platform/ProgramPlaces.h"

namespace zarvo {

// The exact bytes of the exclusion file for a non-empty skip list.
std::string SkipFileBytes(const std::string& skipList);

// Writes the exclusion file and gives the archiver's switch. An empty list
// writes nothing (an older file stays) and gives an empty switch; nothing
// when the file cannot be written.
std::optional<std::string> WriteSkipFile(const std::string& skipList, const ProgramPlaces& places);

// Writes the second exclusion file, one link a line (CR LF), and gives the
// archiver's switch for it; no file and an empty switch when there are no
// links; nothing when the file cannot be written.
std::optional<std::string> WriteLeftOutLinksFile(const std::vector<std::string>& links, const ProgramPlaces& places);

} // namespace zarvo
