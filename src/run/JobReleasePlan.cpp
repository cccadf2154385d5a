#include "run/JobReleasePlan.h"

#include "analysis/SizeReport.h"
#include "analysis/SourceMeasure.h"
#include "platform/ProcessRunner.h"

namespace zarvo {

ReleasePlan PlanReleaseOfJob(const PackagingJob& job, JobState state, const PlanPorts& ports)
{
    const auto measured = MeasureSourceInMemory(GetShortFileName(job.resolved(job.sourcePath())));
    const TreeTotals totals = measured.value_or(TreeTotals{});
    state.source.sizeText = TotalsLine(totals);
    state.source.sizeMB = SourceSizeMBOf(ByteCountOf(state.source.sizeText));

    ReleasePlan plan = PlanRelease(job, state, totals, ports);
    if (plan.runWouldStart && !measured) {
        plan.runWouldStart = false;
        plan.reason = "the source cannot be measured: " + job.sourcePath();
        plan.zips.clear();
        plan.countLow = plan.countHigh = 0;
        plan.releaseBytes = 0;
    }
    return plan;
}

} // namespace zarvo
