/*
 * Keeps a run's abort request as a flag and a cause in the shared job state, where ForgetAbort
 * must clear both before a new request can register.
 */
#include "run/RunAbort.h"

namespace zarvo {

void RequestAbort(JobState& state, const std::string& cause)
{
    if (state.run.abortRequested)
        return;
    state.run.abortRequested = true;
    state.run.abortCause = cause;
}

void ForgetAbort(JobState& state)
{
    state.run.abortRequested = false;
    state.run.abortCause.clear();
}

std::string AbortReason(const JobState& state)
{
    const std::string reason = "the run was aborted";
    return state.run.abortCause.empty() ? reason : reason + " by " + state.run.abortCause;
}

} // namespace zarvo
