#pragma once
// The plan of a job as it stands: its source measured in memory and the
// plan made of the figures, for "--check" and the window's preview alike.

#include "job/JobState.h"
#include "job/PackagingJob.h"
#include "run/ReleasePlan.h"

namespace zarvo {

// state is the run's; its size figures are taken from this measurement.
// A source that cannot be measured makes a plan that would not start.
ReleasePlan PlanReleaseOfJob(const PackagingJob& job, JobState state, const PlanPorts& ports);

} // namespace zarvo
