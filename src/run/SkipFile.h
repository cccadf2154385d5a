#pragma once
// The exclusion file handed to the archiver: the skip list followed by one
// more CR LF.

#include <optional>
#include <string>

#include "platform/ProgramPlaces.h"

namespace zarvo {

// The exact bytes of the exclusion file for a non-empty skip list.
std::string SkipFileBytes(const std::string& skipList);

// Writes the exclusion file and gives the archiver's switch. An empty list
// writes nothing (an older file stays) and gives an empty switch; nothing
// when the file cannot be written.
std::optional<std::string> WriteSkipFile(const std::string& skipList, const ProgramPlaces& places);

} // namespace zarvo
