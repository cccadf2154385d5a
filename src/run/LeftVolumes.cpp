/*
 * Finds, among the releases that can still be finished, the one whose zips a job would write over,
 * and words the questions and lines the user sees about it. The match needs the same archive name
 * and the same zip folder, compared as places on disk and not as text. Deleting the volumes goes
 * through a Yes/No question first, and its result is a line of text whether the deletion worked or
 * not.
 */
#include "run/LeftVolumes.h"

#include <system_error>

#include "job/Notation.h"

namespace zarvo {

namespace {

namespace fs = std::filesystem;

// The same folder however it is written ("zips", "zips/", a link to it).
bool sameFolder(const std::string& a, const std::string& b)
{
    // An empty path stands for the current folder, so "" and "." compare equal. weakly_canonical
    // also takes a path whose last parts don't exist yet. If either path can't be worked out, the
    // folders count as different and no finish is offered.
    std::error_code ec;
    const fs::path one = fs::weakly_canonical(a.empty() ? fs::path(".") : fs::path(a), ec);
    if (ec)
        return false;
    const fs::path other = fs::weakly_canonical(b.empty() ? fs::path(".") : fs::path(b), ec);
    return !ec && one.lexically_normal() == other.lexically_normal();
}

std::string volumesText(int volumes)
{
    return std::to_string(volumes) + (volumes == 1 ? " volume" : " volumes");
}

} // namespace

std::optional<FinishableRelease> UnfinishedReleaseOfJob(const PackagingJob& job,
                                                        const std::vector<FinishableRelease>& releases)
{
    const std::string zipFolder = job.resolved(job.zipFolder());
    // The first match in the order of the list wins. The folder comparison stands last because it
    // goes to the disk, while the other two tests are plain comparisons.
    for (const auto& release : releases)
        if (release.zipsInPlace > 0 && release.archiveName == job.archiveName() &&
            sameFolder(release.zipFolder, zipFolder))
            return release;
    return std::nullopt;
}

std::string FinishableReleaseText(const FinishableRelease& release)
{
    return release.archiveName + ": " + volumesText(release.volumesLeft) + " left, " + thousands(release.bytesLeft) +
           " bytes, in " + release.workFolder.string();
}

Message FinishInsteadQuestion(const FinishableRelease& release)
{
    // The verb follows the count: 1 gives "1 volume of it remains in", 3 gives "3 volumes of it
    // remain in".
    return Message{kErrorTitle,
                   "The zips of " + release.archiveName +
                       " in the zip directory were made by a run that stopped: " + volumesText(release.volumesLeft) +
                       (release.volumesLeft == 1 ? " of it remains in " : " of it remain in ") +
                       release.workFolder.string() + "\nFinish that release instead?",
                   Icon::Question, Buttons::YesNo};
}

Message DeleteVolumesQuestion(const std::filesystem::path& workFolder, int volumes)
{
    return Message{kErrorTitle,
                   "Delete the " + volumesText(volumes) + " in " + workFolder.string() +
                       "?\nThe release can't be finished after that.",
                   Icon::Question, Buttons::YesNo};
}

std::optional<std::string> DeleteVolumesAfterAsking(const std::filesystem::path& workFolder, int volumes,
                                                    Dialogs& dialogs)
{
    // An answer other than Yes, not just No, leaves the volumes alone.
    if (dialogs.message(DeleteVolumesQuestion(workFolder, volumes)) != Button::Yes)
        return std::nullopt;
    // A text from DeleteWorkVolumes takes the place of the success line, which is reached when it
    // gives nothing.
    if (const auto kept = DeleteWorkVolumes(workFolder))
        return *kept;
    return "The volumes and " + workFolder.string() + " were deleted";
}

} // namespace zarvo
