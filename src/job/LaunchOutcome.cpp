#include "job/LaunchOutcome.h"

namespace zarvo {

Outcome OutcomeOfLaunch(const std::string& opened, const LaunchResult& result)
{
    Outcome out;
    if (!result.started())
        out.message = errorMessage("Cannot open " + opened + ": " + result.problem, Icon::Exclamation);
    return out;
}

} // namespace zarvo
