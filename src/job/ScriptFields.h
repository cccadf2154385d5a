#pragma once
// The fifteen fields of the job that a script holds, as a script writes
// them: what tells whether the job differs from the script it was loaded
// from or saved to.

#include <optional>
#include <string>
#include <vector>

#include "job/PackagingJob.h"

namespace zarvo {

struct ScriptFields {
    // One value per line of the script after its header, the skip list
    // whole.
    std::vector<std::string> values;

    bool operator==(const ScriptFields&) const = default;
};

ScriptFields ScriptFieldsOf(const PackagingJob& job);

// Whether a save would write something else than the script holds. Nothing
// saved (a script that could not be read) differs from every job.
bool JobDiffers(const PackagingJob& job, const std::optional<ScriptFields>& saved);

} // namespace zarvo
