#pragma once
// The folder made anew for each run on the work drive: Zarvo001,
// Zarvo002... the first name not yet taken by a folder or a file.

#include <filesystem>
#include <string>

namespace zarvo {

// The work drive's folder + "/Zarvo" + n with at least three digits.
std::filesystem::path WorkFolderCandidate(const std::string& workDrive, int n);

struct WorkFolderResult {
    std::filesystem::path path; // empty when none could be created
    std::string error;          // why, when path is empty
};

// Creates the first free candidate, 0700: while the run goes on, only the
// user may read the volumes of a source that may be private. Folders of
// earlier runs are never reused.
WorkFolderResult CreateWorkFolder(const std::string& workDrive);

// The volumes left in the folder are the release: it takes the mode the
// user's umask gives a new folder.
void ReleaseWorkFolder(const std::filesystem::path& workFolder);

} // namespace zarvo
