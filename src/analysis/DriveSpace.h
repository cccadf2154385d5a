#pragma once
// The work drive and the zip folder: their free space, the warnings when
// the source may not fit, and the folder dialog's status line.

#include <cstdint>
#include <optional>
#include <string>

#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Dialogs.h"
#include "platform/DriveInfo.h"

namespace zarvo {

// Line break inside label and message texts.
inline constexpr const char* kLineBreak = "\n";

// Below this a work drive is not taken.
inline constexpr uint64_t kMinWorkDriveFreeBytes = 2000000;

// The work drive's free space: "Free space on - ", a line break, then
// " 523 Meg." or "less than 2 Meg.".
std::string ShowWorkDriveSpace(uint64_t freeBytes);

// The zip folder's free space: "Free space " + the whole free megabytes with
// one leading space (0 at 1,000,000 bytes or less) + " M".
std::string ShowZipFolderSpace(uint64_t freeBytes);

// The whole megabytes shown for a zip folder: halves to even, 0 at
// 1,000,000 bytes or less.
long long ZipFolderMegabytes(uint64_t freeBytes);

// The drive that holds a path, as shown in messages: the longest drive of
// the list that contains it, else the file system root.
std::string DriveOf(const std::string& path, DriveInfo& drives);

// The warning when the work drive has less room than the source; nothing
// when it has enough.
std::optional<Message> CheckWorkDriveSpace(const std::string& workDrive, float sourceSizeMB, DriveInfo& drives);

// What a change of the drive list decided.
struct WorkDriveChange {
    // The list goes back to the home folder (which raises the change again
    // when it was on another drive); nothing else is shown.
    bool backToHome = false;
    std::string workDrive;                    // the new work drive
    std::optional<std::string> freeSpaceText; // the free-space label, when it changes
    std::optional<Message> warning;           // too little room for the source
};

// Sets job.workDrive and decides what the window shows.
WorkDriveChange ChangeWorkDrive(PackagingJob& job, const std::string& entry, const std::string& homeDrive,
                                float sourceSizeMB, DriveInfo& drives);

// The folder dialog's status line for a highlighted path: the path, or
// "Invalid drive" when its drive has no free space (not tested while a
// source folder is chosen); nothing for an empty path.
std::optional<std::string> FolderStatusLine(const std::string& path, bool skipDriveCheck, DriveInfo& drives);

// The status line handler of every folder dialog. state and drives must
// outlive the dialog.
decltype(FolderDialogRequest::selectionChanged) FolderStatusHandler(const JobState& state, DriveInfo& drives);

// A folder dialog request whose status line follows the highlight. state
// and drives must outlive the dialog.
FolderDialogRequest FolderRequest(std::string prompt, std::string startFolder, const JobState& state,
                                  DriveInfo& drives);

// What the zip folder's browse button decided.
struct ZipFolderChoice {
    Outcome outcome;                          // Source page, or the notice about too little room
    std::optional<std::string> freeSpaceText; // the free-space label, when it changes
};

// The zip folder's browse button: needs a source, refuses a folder whose
// drive has no free space, tells when the source is bigger than the room.
ZipFolderChoice ChooseZipFolder(PackagingJob& job, const JobState& state, Dialogs& dialogs, DriveInfo& drives);

} // namespace zarvo
