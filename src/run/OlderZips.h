#pragma once
// Zips of an earlier set that a run leaves in the zip folder. A run
// replaces only the zips of its own names; an earlier, longer set of the
// same archive name and date keeps its higher numbers (and a set numbered
// in the other width keeps all of its zips), so the completion names them.

#include <filesystem>
#include <string>
#include <vector>

#include "job/JobState.h"
#include "job/PackagingJob.h"

namespace zarvo {

// The files in the zip folder named like a zip of the set (setName, then
// no number or a number of two or three digits, then ".zip") that are not
// among the names written, ordered by the width of their number, then by
// the number.
std::vector<std::string> OlderZipsOfSet(const std::filesystem::path& zipFolder, const std::string& setName,
                                        const std::vector<std::string>& written);

// "Older zips remain in the zip folder: demo04.zip to demo09.zip, demo123.zip"
// for zips of the set in that order; runs of three or more numbers are
// shortened. Empty when there are none.
std::string OlderZipsNotice(const std::string& setName, const std::vector<std::string>& older);

// The notice after a completed run that wrote state.run.zipCount zips, their
// names taken with the date stamp the zip stage used.
std::string OlderZipsNoticeAfterRun(const PackagingJob& job, const JobState& state, const std::string& dateStamp);

} // namespace zarvo
