#pragma once
// What the zip stage records of its run before the first zip: the job, the
// date its names carry, what the zips are made with, the volumes as the
// archiver left them and the user's files as the run read them.

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/ReleaseRecord.h"
#include "run/RunEndings.h"

namespace zarvo {

struct RecordOfRunMade {
    std::optional<ReleaseRecord> record;
    std::string reason; // the file that could not be read, when none
};

// zipFolder is resolved; volumes are bare names in workFolder, in the
// archiver's order. Reads the run's counters (zipCount, threeDigitNumbers,
// nfoFileName) and its settings.
RecordOfRunMade RecordOfRun(const RunContext& run, const std::tm& today, const std::string& dateStamp,
                            const std::string& zipFolder, const std::filesystem::path& workFolder,
                            const std::vector<std::string>& volumes);

// The date the record keeps, as the clock gave it.
std::tm RecordedDate(const ReleaseRecord& record);

} // namespace zarvo
