/*
 * Turns the folder check into a line of text for the work drive or the zip folder. Both functions
 * resolve the job's path first and share one test; they only return the text, so acting on it is
 * up to the caller.
 */
#include "run/SharedFolders.h"

namespace zarvo {

namespace {

bool othersMayReplaceNames(const std::string& folder, const GroupMembers& groups)
{
    // An empty path never reaches the check, and any answer other than Anyone counts as not
    // shared.
    return !folder.empty() && OtherWritersOfFolder(folder, groups) == OtherWriters::Anyone;
}

} // namespace

std::optional<std::string> WorkDriveShared(const PackagingJob& job, const GroupMembers& groups)
{
    const std::string drive = job.resolved(job.workDrive());
    if (!othersMayReplaceNames(drive, groups))
        return std::nullopt;
    return "the work drive can be written by other users and has no sticky bit: " + drive;
}

std::optional<std::string> ZipFolderSharedWarning(const PackagingJob& job, const GroupMembers& groups)
{
    const std::string zipFolder = job.resolved(job.zipFolder());
    if (!job.wrapInZips() || !othersMayReplaceNames(zipFolder, groups))
        return std::nullopt;
    return "warning: the zip folder can be written by other users and has no sticky bit: " + zipFolder;
}

} // namespace zarvo
