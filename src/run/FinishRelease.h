#pragma once
// Finishing a release an interrupted run left: the volumes still in its
// work folder become their zips, exactly as the run would have made them,
// once the cause of the stop is gone. Everything the finish needs comes
// from the folder's record; what it checks first refuses a finish that
// would make zips that differ from those the run named.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "job/PackagingJob.h"
#include "run/PackagingRun.h"
#include "run/ReleaseRecord.h"

namespace zarvo {

// A work folder on the work drive that holds a record: for the File
// menu's list and for the question before a run overwrites its zips.
struct FinishableRelease {
    std::filesystem::path workFolder;
    std::string archiveName;
    std::string zipFolder; // resolved, as the record has it
    int volumesLeft = 0;
    uint64_t bytesLeft = 0;
    int zipsInPlace = 0; // the zips the run named, still as it named them

    bool operator==(const FinishableRelease&) const = default;
};

// The work folders (Zarvo001, Zarvo002, ...) of the drive whose record this
// user can finish, in the order of their names.
std::vector<FinishableRelease> FinishableReleases(const std::string& workDrive);

// The record read and its first checks passed (a regular file of the
// user in a folder of the user that no one else can write, a format this
// program reads): the job to finish, or why not.
struct ReleaseToFinish {
    std::filesystem::path workFolder;
    ReleaseRecord record;
    PackagingJob job; // the job the run started with
};
struct FinishLoad {
    std::optional<ReleaseToFinish> release;
    std::string refusal; // one line, when there is no release
};
FinishLoad LoadReleaseToFinish(const std::filesystem::path& workFolder);

// Checks the volumes, the zips already named, the user's files and the zip
// folder against the record and as a run checks them, then zips the
// remaining volumes with the zip stage and ends as a run ends ("Ripping
// complete", the work folder removed). run.job is release.job; the
// record's settings (the comment, the checksum file) hold for the finish
// and the window's own come back after it. A refused check ends as a
// failed run with its reason (status 1 unattended).
RunResult FinishRelease(const ReleaseToFinish& release, RunContext& run, RunPorts& ports);

// "Delete volumes": the folder's volumes and record, then the folder;
// nothing when all went, else why what stays stays.
std::optional<std::string> DeleteWorkVolumes(const std::filesystem::path& workFolder);

} // namespace zarvo
