#pragma once
// The recent scripts' file beside the settings file, kept apart from it so
// that the settings file keeps its layout. Like the settings file, nothing
// about it stops the program: a file that cannot be read is an empty
// list, a failed write is ignored. It is replaced as the settings file is
// (a new private file renamed over the old).

#include "job/RecentScripts.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

// A larger file is no list this program wrote.
inline constexpr std::uintmax_t kRecentScriptsFileMax = 64 * 1024;

RecentScripts ReadRecentScripts(const ProgramPlaces& places);
void WriteRecentScripts(const ProgramPlaces& places, const RecentScripts& list);

} // namespace zarvo
