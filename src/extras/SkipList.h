#pragma once
// The skip list: sub-folders and files of the source left out of the
// archive. Entries are kept as chosen, each followed by CR LF.

#include <string>

#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "job/SkipEntries.h"
#include "platform/Dialogs.h"
#include "platform/DriveInfo.h"

namespace zarvo {

enum class SkipKind { SubFolder, File };

// The entry for a folder: its path and "/*.*" ("*.*" after a path that
// already ends with "/").
std::string SkipFolderEntry(const std::string& folder);

// The plain text prefix test: the file's path begins with the source's.
bool IsWithinSource(const std::string& file, const std::string& source);

// Adds the folder's entry; the source itself and a folder holding a line
// break add nothing. False when nothing was added.
bool AddSkipFolder(PackagingJob& job, const std::string& folder);

// Adds the file's entry, or gives the refusal when it is outside the source
// or holds a line break.
Outcome AddSkipFile(PackagingJob& job, const std::string& file);

// The browse button: asks for a sub-folder or a file of the source and
// adds it; without a source, says so and shows the Source page; refuses a
// name holding a line break.
Outcome BrowseSkipEntry(PackagingJob& job, const JobState& state, SkipKind kind, Dialogs& dialogs, DriveInfo& drives);

// The clear button.
void ClearSkipList(PackagingJob& job);

} // namespace zarvo
