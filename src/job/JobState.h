#pragma once
// State that belongs to the handling of the job but is no field of it:
// computed by the analysis, the extras and the run, read across them.

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo {

enum class LaunchMode { Interactive, Unattended, UnattendedDated };

inline bool isUnattended(LaunchMode m) { return m != LaunchMode::Interactive; }

// The settings file as read at start: the version that last wrote it and
// the two reserved lines, which every rewrite writes back.
struct SettingsAtStart {
    std::string storedVersion;
    std::string reserved2;
    std::string reserved3;
};

struct JobState {
    // Source size in megabytes of 1,000,000 bytes; 0 when 1,000,000 bytes
    // or less, or not measured.
    float sourceSizeMB = 0.0f;
    // The text of the source-size label; after a measurement it begins with
    // the byte count ("1,234,567 bytes in 12 files"), which is read back
    // from it.
    std::string sourceSizeText = "- Source size -";
    // The source panel's text before a run quoted it.
    std::string savedSourcePath;

    float volumeBytes = 0.0f;
    bool threeDigitNumbers = false;

    LaunchMode launchMode = LaunchMode::Interactive;

    int16_t zipIndex = 0;
    int16_t zipCount = 0;

    // Abort or Exit was asked for (by a click or a signal): it holds until
    // the run it was made in has ended and is forgotten when the next run
    // starts. abortCause names a signal ("SIGTERM"), empty for a click.
    bool abortRequested = false;
    std::string abortCause;

    bool zipCommentOn = false;
    std::string zipCommentPath;
    // Each run that makes zips writes the set's checksum file beside them.
    bool checksumFileOn = false;
    SettingsAtStart settings;

    std::string scriptPath;
    bool jobComplete = false;

    bool dizTestPassed = false;
    bool dizTestShowsResult = false;

    // Folder dialogs skip the "Invalid drive" test while a source folder is
    // being chosen.
    bool skipDriveCheck = false;

    // The links of the source that point nowhere or close a loop, as the
    // run's checks found them: the archiver is told to leave them out.
    std::vector<std::string> leftOutLinks;

    // Name of the last nfo prepared; the working nfo copy carries it.
    std::string nfoFileName;
};

} // namespace zarvo
