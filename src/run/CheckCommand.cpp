#include "run/CheckCommand.h"

#include "analysis/VolumeEstimate.h"
#include "extras/SettingsFile.h"
#include "job/CommandLine.h"
#include "job/ScriptFile.h"
#include "run/JobReleasePlan.h"
#include "run/ReleasePlanText.h"
#include "run/RunEndings.h"

namespace zarvo {

namespace {

CheckAnswer refusal(std::string reason)
{
    return CheckAnswer{kExitJobIncomplete, {}, std::move(reason)};
}

// The job as an unattended start has it before the script: the window's
// compression, the home folder as work drive, the archiver of the command line.
void startLikeTheWindow(PackagingJob& job, std::optional<Archiver> archiver, const ProgramPlaces& places)
{
    job.setWorkDrive(places.homeDir.string());
    job.setCompression(3);
    if (archiver)
        job.setArchiver(*archiver);
}

} // namespace

CheckAnswer CheckJob(const std::string& commandLine, std::optional<Archiver> archiver, const ProgramPlaces& places,
                     const ProcessRunner& processes, DriveInfo& drives, Clock& clock)
{
    const CommandLine parsed = ParseCommandLine(commandLine);
    if (parsed.scriptPath.empty())
        return refusal("--check needs a script: zarvo32 --check job.rip");

    PackagingJob job;
    JobState state;
    startLikeTheWindow(job, archiver, places);
    state.session.launchMode = isUnattended(parsed.mode) ? parsed.mode : LaunchMode::Unattended;
    state.session.scriptPath = parsed.scriptPath;
    const ScriptReadResult read = ReadScript(job, state, places.startFolder);
    if (!read.ok)
        return refusal(read.reason);
    // What the window's volume size box does when the script sets it.
    ReactToVolumeSize(job, state);
    state.settings.zipCommentPath = StoredZipCommentPath(places);
    SetZipCommentOnAtStart(state);

    const ReleasePlan plan = PlanReleaseOfJob(job, state, PlanPorts{places, processes, drives, clock.now()});
    if (!plan.runWouldStart)
        return refusal(plan.reason);
    return CheckAnswer{kExitOk, ReleasePlanText(plan, job), {}};
}

} // namespace zarvo
