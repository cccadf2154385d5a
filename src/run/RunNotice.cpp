/*
 * Words the notice of a run's end and decides whether it is sent.
 */
#include "run/RunNotice.h"

#include "job/Notation.h"

namespace zarvo {

std::string CompleteNotice(const std::string& name, int count, const std::string& things, const std::string& folder)
{
    // The singular is made by cutting the last character, "zips" to "zip", so things has to be a
    // plural in plain "s". A negative count would turn huge in the cast below.
    const std::string thing = count == 1 ? things.substr(0, things.size() - 1) : things;
    return name + ": " + thousands(static_cast<size_t>(count)) + " " + thing + " in " + folder;
}

std::string FailedNotice(const std::string& name, const std::string& reason)
{
    return name + " failed" + (reason.empty() ? std::string() : ": " + reason);
}

std::optional<std::string> NoticeToSend(const std::string& notice, bool attended, bool windowActive)
{
    if (notice.empty() || !attended || windowActive)
        return std::nullopt;
    return notice;
}

} // namespace zarvo
