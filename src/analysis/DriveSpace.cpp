/*
 * Turns free byte counts into label texts and decides whether a work drive or zip folder can be
 * taken. ChangeWorkDrive and ChooseZipFolder write their decision into the job and return what the
 * window shows, while the smaller helpers only compute a text, a number or a warning. The folder
 * dialogs get their status line from a handler that reads the session state each time it is
 * called.
 */
#include "analysis/DriveSpace.h"

#include "job/BrowseStart.h"
#include "job/Notation.h"

namespace zarvo {

namespace {

constexpr double kMega = 1000000.0;

bool isWithin(const std::string& path, const std::string& folder)
{
    // A shared prefix is not enough: "/mnt/ab" starts with "/mnt/a" but lies outside it, so the
    // next line also wants a separator at the cut.
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0)
        return false;
    // The index stays in range: the prefix matched and the sizes differ, so the path is longer
    // than the folder.
    return path.size() == folder.size() || folder.back() == '/' || path[folder.size()] == '/';
}

} // namespace

std::string ShowWorkDriveSpace(uint64_t freeBytes)
{
    std::string text = std::string("Free space on - ") + kLineBreak;
    if (freeBytes < kMinWorkDriveFreeBytes)
        return text + "less than 2 Meg.";
    return text + numberText(roundHalfEven(static_cast<double>(freeBytes) / kMega)) + " Meg.";
}

long long ZipFolderMegabytes(uint64_t freeBytes)
{
    // Without this guard 600,000 bytes would round up to 1; above it 1,500,000 and 2,500,000 both
    // give 2.
    if (freeBytes <= static_cast<uint64_t>(kMega))
        return 0;
    return roundHalfEven(static_cast<double>(freeBytes) / kMega);
}

std::string ShowZipFolderSpace(uint64_t freeBytes)
{
    return "Free space " + numberText(ZipFolderMegabytes(freeBytes)) + " M";
}

std::string DriveOf(const std::string& path, DriveInfo& drives)
{
    std::string best;
    // Drives can nest: with "/" and "/home" listed, "/home/u" belongs to both and the longer one
    // wins.
    for (const std::string& drive : drives.drives())
        if (isWithin(path, drive) && drive.size() > best.size())
            best = drive;
    return best.empty() ? std::string("/") : best;
}

std::optional<Message> CheckWorkDriveSpace(const std::string& workDrive, float sourceSizeMB, DriveInfo& drives)
{
    const double freeMB = static_cast<double>(drives.freeBytes(workDrive)) / kMega;
    if (!(freeMB < static_cast<double>(sourceSizeMB)))
        return std::nullopt;
    return errorMessage(std::string("You might not have enough free space on") + kLineBreak + workDrive +
                            " drive for Rar's/Ace's, should pick another drive.",
                        Icon::Exclamation);
}

WorkDriveChange ChangeWorkDrive(PackagingJob& job, const std::string& entry, const std::string& homeDrive,
                                float sourceSizeMB, DriveInfo& drives)
{
    WorkDriveChange change;
    // An empty entry counts as no space and so falls back to the home drive without asking for its
    // free bytes.
    const uint64_t free = entry.empty() ? 0 : drives.freeBytes(entry);
    if (free < kMinWorkDriveFreeBytes) {
        // Stays false when the entry already is the home drive, which is then kept even below the
        // minimum.
        change.backToHome = entry != homeDrive;
        change.workDrive = homeDrive;
    } else {
        change.workDrive = entry;
        change.freeSpaceText = ShowWorkDriveSpace(free);
    }
    job.setWorkDrive(change.workDrive);
    if (change.freeSpaceText)
        change.warning = CheckWorkDriveSpace(change.workDrive, sourceSizeMB, drives);
    return change;
}

std::optional<std::string> FolderStatusLine(const std::string& path, bool skipDriveCheck, DriveInfo& drives)
{
    if (path.empty())
        return std::nullopt;
    if (!skipDriveCheck && drives.freeBytes(path) == 0)
        return std::string("Invalid drive");
    return path;
}

decltype(FolderDialogRequest::selectionChanged) FolderStatusHandler(const JobState& state, DriveInfo& drives)
{
    // Both are captured by reference, so a skipDriveCheck set after the handler was made still
    // counts.
    return [&state, &drives](const std::string& path, const std::string&) {
        return FolderStatusLine(path, state.session.skipDriveCheck, drives);
    };
}

FolderDialogRequest FolderRequest(std::string prompt, std::string startFolder, const JobState& state, DriveInfo& drives)
{
    FolderDialogRequest request;
    request.prompt = std::move(prompt);
    request.startFolder = std::move(startFolder);
    request.selectionChanged = FolderStatusHandler(state, drives);
    return request;
}

ZipFolderChoice ChooseZipFolder(PackagingJob& job, const JobState& state, Dialogs& dialogs, DriveInfo& drives)
{
    ZipFolderChoice choice;
    if (job.sourcePath().empty()) {
        choice.outcome = Outcome::showPage(Page::Source);
        return choice;
    }
    const auto folder = dialogs.browseFolder(FolderRequest(
        "Directory for zip's", BrowseStartFolder(job.zipFolder(), "", job.resolveFrom()).string(), state, drives));
    if (!folder)
        return choice;
    // Stored before the space test, which empties it again on a full drive; a cancelled dialog
    // returned earlier and keeps the old folder.
    job.setZipFolder(*folder);
    if (folder->empty())
        return choice;

    const uint64_t free = drives.freeBytes(*folder);
    if (free < 1) {
        choice.freeSpaceText = "Free space 0 M";
        job.setZipFolder("");
        return choice;
    }
    choice.freeSpaceText = ShowZipFolderSpace(free);
    // Compares with the rounded figure the label shows. The folder stays chosen even when the
    // notice appears.
    if (static_cast<double>(state.source.sizeMB) > static_cast<double>(ZipFolderMegabytes(free)))
        choice.outcome.message =
            Message{"Zarvo32", "Free space on " + DriveOf(*folder, drives) + " is less than source size",
                    Icon::Information, Buttons::Ok};
    return choice;
}

} // namespace zarvo
