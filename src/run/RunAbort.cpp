#include "run/RunAbort.h"

namespace zarvo {

void RequestAbort(JobState& state, const std::string& cause)
{
    if (state.abortRequested)
        return;
    state.abortRequested = true;
    state.abortCause = cause;
}

void ForgetAbort(JobState& state)
{
    state.abortRequested = false;
    state.abortCause.clear();
}

std::string AbortReason(const JobState& state)
{
    const std::string reason = "the run was aborted";
    return state.abortCause.empty() ? reason : reason + " by " + state.abortCause;
}

} // namespace zarvo
