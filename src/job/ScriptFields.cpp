#include "job/ScriptFields.h"

#include "job/ScriptLineTable.h"

namespace zarvo {

ScriptFields ScriptFieldsOf(const PackagingJob& job)
{
    ScriptFields fields;
    for (const ScriptLine& line : ScriptLineTable()) {
        if (line.write)
            fields.values.push_back(line.write(job));
        if (line.skipBlockFollows)
            fields.values.push_back(job.skipList());
    }
    return fields;
}

bool JobDiffers(const PackagingJob& job, const std::optional<ScriptFields>& saved)
{
    return !saved || ScriptFieldsOf(job) != *saved;
}

} // namespace zarvo
