#pragma once
// The settings file in the program's folder: which version wrote it, two
// reserved lines, the zip comment file and, while it is on, the checksum
// file line. Nothing about this file ever
// stops the program: its read and write errors are ignored. It is rewritten
// safely (ReplacePrivateFileSafely): a failed write leaves the old file
// whole, and a link at its name is replaced, never followed.

#include <cstdint>
#include <string>

#include "job/JobState.h"
#include "job/Outcome.h"
#include "platform/Dialogs.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

inline const char* const kZipHeaderTooLarge = "Zip header file is too large";
inline constexpr std::uintmax_t kMaxZipCommentBytes = 32000;

// Start-up: creates the file on the first start; otherwise reads it into
// state.settings (atStart, zipCommentPath, checksumFileOn) and, when another
// version wrote it, writes it again with this version.
void ReadSettingsFileAtStart(const ProgramPlaces& places, JobState& state);

// The zip comment file the settings file names, read without writing
// anything; empty when there is none.
std::string StoredZipCommentPath(const ProgramPlaces& places);

// What ReadSettingsFileAtStart read, into the window's state.
void HandOverSettings(const JobState& read, JobState& state);

// Main window load: the comment is on when its path names an existing file.
void SetZipCommentOnAtStart(JobState& state);

// The zip comment menu item: turns the comment off, or asks for a text file
// and turns it on. Afterwards state.settings.zipCommentOn is the check mark; the
// outcome carries the message for a file that is too large or holds the
// zip end signature.
Outcome ZipCommentClick(const ProgramPlaces& places, JobState& state, Dialogs& dialogs);

// The checksum file menu item: turns state.settings.checksumFileOn over and writes
// the file with the other lines as they stand.
void ChecksumFileClick(const ProgramPlaces& places, JobState& state);

} // namespace zarvo
