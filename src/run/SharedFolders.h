#pragma once
// Folders of a run that other users can write to. Another user who may
// rename names in the work drive could put his own volumes in the work
// folder's place before they are checked: such a drive is refused. A zip
// folder of that kind still works, since each zip is looked at once more
// at its final name before its volume goes; the run says so in one line.

#include <optional>
#include <string>

#include "job/PackagingJob.h"
#include "platform/FolderAccess.h"

namespace zarvo {

// Nothing when the folder is the user's own, has the sticky bit, or cannot
// be looked at (the checks that need it say why); else the one reason.
std::optional<std::string> WorkDriveShared(const PackagingJob& job, const GroupMembers& groups);

// The warning line of a run that makes zips into a folder others can
// write to without the sticky bit; nothing otherwise.
std::optional<std::string> ZipFolderSharedWarning(const PackagingJob& job, const GroupMembers& groups);

} // namespace zarvo
