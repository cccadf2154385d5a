#pragma once
// What the window offers for the volumes a stopped run left in a work
// folder that holds their record: to finish that release in place of
// overwriting its zips with a new run, and to delete the volumes.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "job/PackagingJob.h"
#include "platform/Dialogs.h"
#include "platform/Message.h"
#include "run/FinishRelease.h"

namespace zarvo {

// The release of these in the zip folder and archive name of the job,
// when one of them left its zips there unfinished: at least one zip its
// run named is still there as it named it (zips of the name made
// otherwise are no reason to offer a finish).
std::optional<FinishableRelease> UnfinishedReleaseOfJob(const PackagingJob& job,
                                                        const std::vector<FinishableRelease>& releases);

// A row of File > Finish a release...: "demo: 3 volumes left, 1,500,000
// bytes, in /home/me/Zarvo001".
std::string FinishableReleaseText(const FinishableRelease& release);

// Asked before "Overwrite?": Yes finishes that release instead.
Message FinishInsteadQuestion(const FinishableRelease& release);

// Asked before "Delete volumes" removes anything.
Message DeleteVolumesQuestion(const std::filesystem::path& workFolder, int volumes);

// What became of "Delete volumes": nothing when the user said No, else the
// line for the page.
std::optional<std::string> DeleteVolumesAfterAsking(const std::filesystem::path& workFolder, int volumes,
                                                    Dialogs& dialogs);

} // namespace zarvo
