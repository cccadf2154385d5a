#include "job/SecondStart.h"

namespace zarvo {

namespace {

bool runsAJob(const std::optional<CopyActivity>& activity)
{
    return activity == CopyActivity::Running || activity == CopyActivity::Unattended;
}

std::string whoIsThere(const OpenCopyAnswer& answer, const std::string& folder)
{
    const std::string copy =
        answer.pid > 0 ? "another Zarvo32 (pid " + std::to_string(answer.pid) + ")" : std::string("another Zarvo32");
    return copy + (runsAJob(answer.activity) ? " is running a job in " : " is using ") + folder;
}

} // namespace

HandOver HandOverFor(const CommandLine& commandLine, const std::filesystem::path& startFolder)
{
    if (isUnattended(commandLine.mode))
        return {HandOver::Request::Query, {}};
    if (commandLine.scriptPath.empty())
        return {HandOver::Request::Raise, {}};
    const std::filesystem::path path = commandLine.scriptPath;
    return {HandOver::Request::Open, path.is_absolute() ? path.string() : (startFolder / path).string(),
            startFolder.string()};
}

SecondStartEnd EndOfSecondStart(const CommandLine& commandLine, const HandOver& handOver, const OpenCopyAnswer& answer,
                                const std::string& folder)
{
    // An unattended start never runs beside the open copy, whatever it does.
    if (!isUnattended(commandLine.mode) && answer.done)
        return {true, {}};
    std::string reason = whoIsThere(answer, folder);
    if (handOver.request == HandOver::Request::Open)
        reason += "; " + handOver.scriptPath + " was not opened";
    return {false, reason};
}

} // namespace zarvo
