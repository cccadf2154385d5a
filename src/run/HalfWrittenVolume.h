#pragma once
// After the archiver was stopped: the volume it was writing goes, the ones
// it finished stay in the work folder. rar fills every volume of a set but
// the last to the volume size, so a last volume that is shorter was cut
// off (with one archive and no volumes, the archive itself); ace writes a
// volume as NAME.partial until it is complete.

#include <filesystem>
#include <string>
#include <vector>

#include "job/PackagingJob.h"

namespace zarvo {

// What ace adds to the name of the volume it is writing.
inline constexpr const char* kAcePartialSuffix = ".partial";

// Removes the half-written volume, if any; gives the bare names removed.
std::vector<std::string> RemoveHalfWrittenVolume(Archiver archiver, int volumeSize,
                                                 const std::filesystem::path& workFolder,
                                                 const std::string& archiveFileName);

} // namespace zarvo
