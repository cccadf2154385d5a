#pragma once
// The abort request of a run: Abort, Exit, or a signal that ends the
// program. It holds until the run it was made in has ended, so that every
// step of the run can see it, and is forgotten when the next run starts.

#include <string>

#include "job/JobState.h"

namespace zarvo {

// cause names a signal ("SIGTERM"); empty for a click. The first request
// of a run gives the cause.
void RequestAbort(JobState& state, const std::string& cause = {});

// A new run starts.
void ForgetAbort(JobState& state);

// "the run was aborted", "the run was aborted by SIGTERM".
std::string AbortReason(const JobState& state);

} // namespace zarvo
