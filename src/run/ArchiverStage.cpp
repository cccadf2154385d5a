#include "run/ArchiverStage.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "analysis/SourceMeasure.h"
#include "run/ArchiverCommand.h"
#include "run/ArchiverOutcome.h"
#include "run/ArchiverProgress.h"
#include "run/HalfWrittenVolume.h"
#include "run/RunAbort.h"
#include "run/SkipFile.h"
#include "run/SourceWatch.h"
#include "run/VolumeOrder.h"
#include "run/WorkFolder.h"

namespace zarvo {

namespace {

// The measured source in bytes, for the share done: the size label's count,
// else the size in megabytes.
uint64_t sourceBytes(const SourceFacts& source)
{
    const float bytes = ByteCountOf(source.sizeText);
    return static_cast<uint64_t>(bytes > 0 ? bytes : source.sizeMB * 1e6f);
}

ArchiverStageResult failure(std::string reason, std::filesystem::path workFolder = {})
{
    ArchiverStageResult r;
    r.end = ArchiverStageEnd::Failure;
    r.workFolder = std::move(workFolder);
    r.reason = std::move(reason);
    return r;
}

// The exclusion switches: the skip file's, then the left-out links'.
std::string exclusionSwitches(const std::string& skipSwitch, const std::string& linksSwitch)
{
    if (skipSwitch.empty() || linksSwitch.empty())
        return skipSwitch + linksSwitch;
    return skipSwitch + " " + linksSwitch;
}

// The second list: the links the measurement left out, then the mounts of
// pseudo file systems below the source.
std::vector<std::string> leftOutPaths(const JobState& state)
{
    std::vector<std::string> paths = state.source.leftOutLinks;
    paths.insert(paths.end(), state.source.leftOutMounts.begin(), state.source.leftOutMounts.end());
    return paths;
}

// rar still opens the links it was told to leave out that point nowhere,
// and ends with its open error; when those are all its errors, the set it
// wrote is whole. Any other error still fails the run.
bool onlyLeftOutLinksUnopened(const PackagingJob& job, const JobState& state, const ProgramPlaces& places,
                              const ExecResult& exec)
{
    constexpr std::size_t kMostErrorBytes = 16 * 1024 * 1024;
    if (job.archiver() != Archiver::Rar || exec.exitCode != kRarOpenError || state.source.leftOutLinks.empty())
        return false;
    const std::string errors = FileTail(places.archiverErrors(), kMostErrorBytes + 1);
    return errors.size() <= kMostErrorBytes && OnlyTheseLinksUnopened(errors, state.source.leftOutLinks);
}

// The archiver's output goes to files; the window handles its events and
// shows the volumes written while it runs (also while a zip is begun), and
// Abort or Exit stops it.
ExecOptions watchedBy(const ProgramPlaces& places, JobState& state, RunView& view, ArchiverProgress& progress,
                      const VolumeWatch& volumes)
{
    ExecOptions options;
    options.outputFile = places.archiverOutput();
    options.errorFile = places.archiverErrors();
    options.whileWaiting = [&view, &progress, &volumes] {
        const auto pumpEvents = [&view, &progress] {
            progress.poll();
            view.processEvents();
        };
        pumpEvents();
        if (volumes.look)
            volumes.look(pumpEvents);
    };
    options.stopRequested = [&state] { return state.run.abortRequested; };
    return options;
}

// An archiver that ended well, or with only the open errors of the links
// it was told to leave out.
bool endedWell(const PackagingJob& job, const JobState& state, const ProgramPlaces& places, const ExecResult& exec)
{
    return !state.run.abortRequested && exec.started &&
           (exec.exitCode == 0 || onlyLeftOutLinksUnopened(job, state, places, exec));
}

// The second look at the source, while the window's events and the early
// zips go on; an Abort ends it early.
std::optional<std::string> sourceChange(SourceWatch& watch, const JobState& state, const ExecOptions& options)
{
    return watch.changeSinceStart([&watch, &state, &options] {
        options.whileWaiting();
        if (state.run.abortRequested)
            watch.requestStop();
    });
}

// A source that changed leaves a set that need not match it: the volumes
// stay and no zip is named. An Abort during the look leaves the whole set.
bool changedOrAbortedAfterWards(ArchiverStageResult& result, const JobState& state,
                                const std::optional<std::string>& change)
{
    if (state.run.abortRequested) {
        result.end = ArchiverStageEnd::Aborted;
        result.reason = AbortReason(state);
        return true;
    }
    if (!change)
        return false;
    result.end = ArchiverStageEnd::Failure;
    result.reason = *change;
    return true;
}

// A stopped archiver leaves the volumes it finished, without the one it was
// writing; one that ended with a non-zero status leaves a set that cannot
// be unpacked. Either way no zip is made.
bool stoppedOrFailed(ArchiverStageResult& result, const PackagingJob& job, const JobState& state,
                     const ProgramPlaces& places, const std::string& archiveFileName)
{
    if (state.run.abortRequested) {
        RemoveHalfWrittenVolume(job.archiver(), job.volumeSize(), result.workFolder, archiveFileName);
        result.end = ArchiverStageEnd::Aborted;
        result.reason = AbortReason(state);
        return true;
    }
    if (result.exec.started && result.exec.exitCode != 0 &&
        !onlyLeftOutLinksUnopened(job, state, places, result.exec)) {
        const std::string program = ArchiverProgram(job.archiver());
        result.end = ArchiverStageEnd::Failure;
        result.reason = ArchiverFailureReason(program, result.exec.exitCode,
                                              LastErrorLine(FileTail(places.archiverErrors()), program));
        return true;
    }
    return false;
}

// The volumes an archiver that ended well left in the work folder, in its
// order, and their count; none left is why the stage stops.
ArchiverStageResult withVolumesLeft(ArchiverStageResult result, const PackagingJob& job, JobState& state,
                                    const std::string& archiveFileName)
{
    const std::filesystem::path& work = result.workFolder;
    auto volumes = ListVolumes(work, archiveFileName);
    if (!volumes) {
        result.end = ArchiverStageEnd::Failure;
        result.reason = "cannot list the work folder " + work.string();
        return result;
    }
    if (volumes->empty()) {
        const std::string program = ArchiverProgram(job.archiver());
        result.end = ArchiverStageEnd::Aborted;
        result.reason = result.exec.started ? program + " left no volume in " + work.string()
                                            : ArchiverStartFailureReason(program, result.exec.startError);
        if (!result.exec.started && result.exec.startError == ENOENT)
            result.hint = MissingArchiverHint(job.archiver(), isUnattended(state.session.launchMode));
        return result;
    }
    result.end = ArchiverStageEnd::Volumes;
    result.volumes = std::move(*volumes);
    state.run.zipCount = static_cast<int16_t>(std::min<size_t>(result.volumes.size(), INT16_MAX));
    return result;
}

} // namespace

// Words that go on the command line must not hold a double quote: it would
// regroup the words after it and could hand the archiver switches of its
// own. Names on this platform may hold one; the run refuses them. Paths are
// absolute, so none can begin with "-".
std::string UnsafeCommandText(const PackagingJob& job, const std::string& sourceText, const ProgramPlaces& places,
                              const std::vector<std::string>& leftOutLinks)
{
    if (!IsAbsolutePath(sourceText))
        return "the source path is not absolute: " + sourceText;
    if (!IsAbsolutePath(job.workDrive()))
        return "the work drive is not absolute: " + job.workDrive();
    if (HoldsDoubleQuote(sourceText))
        return "the source path holds a double quote: " + sourceText;
    if (HoldsDoubleQuote(job.archiveName()))
        return "the archive name holds a double quote: " + job.archiveName();
    if (HoldsDoubleQuote(job.workDrive()))
        return "the work drive holds a double quote: " + job.workDrive();
    if (!job.skipList().empty() && HoldsDoubleQuote(places.skipFile().string()))
        return "the skip file's path holds a double quote: " + places.skipFile().string();
    if (!leftOutLinks.empty() && HoldsDoubleQuote(places.leftOutLinksFile().string()))
        return "the links file's path holds a double quote: " + places.leftOutLinksFile().string();
    return {};
}

ArchiverStageResult RunArchiverStage(const PackagingJob& job, JobState& state, const ProgramPlaces& places,
                                     ProcessRunner& processes, RunView& view, const VolumeWatch& volumeWatch)
{
    const Archiver archiver = job.archiver();

    // Kept before anything can fail, so that the failure exit puts back
    // exactly what the panel shows now.
    state.session.savedSourcePath = view.sourcePanelText();
    // The archiver gets the paths as they are used, never as written.
    const std::string source = job.resolved(job.sourcePath());
    const std::vector<std::string> leftOut = leftOutPaths(state);
    if (const auto unsafe = UnsafeCommandText(job, source, places, leftOut); !unsafe.empty())
        return failure(unsafe);

    const VolumePlan volumePlan = DecideVolumePlan(job, state);
    const std::string extension = volumePlan.archiveExtension(archiver);
    const std::string switches = ArchiverSwitches(archiver, volumePlan, job.compression());

    const auto skipSwitch = WriteSkipFile(ResolvedSkipList(job.skipList(), job.resolveFrom()), places);
    if (!skipSwitch)
        return failure("cannot write the skip file " + places.skipFile().string());
    const auto linksSwitch = WriteLeftOutLinksFile(leftOut, places);
    if (!linksSwitch)
        return failure("cannot write the links file " + places.leftOutLinksFile().string());
    const std::string exclusions = exclusionSwitches(*skipSwitch, *linksSwitch);

    const WorkFolderResult work = CreateWorkFolder(job.workDrive());
    if (work.path.empty())
        return failure("cannot create a work folder: " + work.error);
    // A change to the source from here on fails the run (the new work
    // folder's entry in its drive is the run's own): the steps up to the
    // archiver's start wait out the coarse clock meanwhile.
    const timespec sourceChangesFrom = ChangeClockNow();

    const std::string archiveFileName = job.archiveName() + extension;
    const std::string archiveFile = ArchiveFile(work.path, job.archiveName(), extension);

    view.minimizeWindow();
    view.processEvents();

    // The panel shows the source as the command line names it; the run's
    // own copy of the job names it, whatever the panel holds meanwhile.
    state.session.savedSourcePath = view.sourcePanelText();
    const std::string sourceText = archiver == Archiver::Rar ? QuotedSource(source) : AceSource(source);
    if (archiver == Archiver::Rar)
        view.setSourcePanelText(sourceText);

    const std::string cmdline = archiver == Archiver::Rar
                                    ? RarCommandLine(switches, archiveFile, sourceText, exclusions)
                                    : AceCommandLine(switches, archiveFile, sourceText, exclusions);

    ArchiverStageResult result;
    result.workFolder = work.path;
    SourceWatch watch(source, SourceWatchChoices(job, state, places, work.path));
    bool lookedAgain = false;
    std::optional<std::string> change;
    // A click while the window was minimised already stops the run.
    if (!state.run.abortRequested) {
        if (auto cannot = watch.start(sourceChangesFrom)) {
            view.restoreWindow();
            return failure(*cannot, work.path);
        }
        // The job must not change under the running archiver.
        view.setListBarEnabled(false);
        // The counter shows the release plan's count; the stage's own
        // estimate only decides the numbering.
        const int counted = state.run.plannedVolumes > 0 ? state.run.plannedVolumes : volumePlan.estimatedVolumeCount();
        ArchiverProgress progress(view, work.path, archiveFileName, job.volumeSize(), counted,
                                  sourceBytes(state.source));
        if (volumeWatch.start)
            volumeWatch.start(work.path, archiveFileName);
        const ExecOptions options = watchedBy(places, state, view, progress, volumeWatch);
        result.exec = processes.execCmd(cmdline, options);
        lookedAgain = endedWell(job, state, places, result.exec);
        if (lookedAgain)
            change = sourceChange(watch, state, options);
        view.setListBarEnabled(true);
        view.setTitleCount({});
    }

    if (isUnattended(state.session.launchMode))
        view.showProgressPage();
    view.restoreWindow();

    if (lookedAgain ? changedOrAbortedAfterWards(result, state, change)
                    : stoppedOrFailed(result, job, state, places, archiveFileName))
        return result;

    return withVolumesLeft(std::move(result), job, state, archiveFileName);
}

void RemoveArchiverWorkFiles(const ProgramPlaces& places)
{
    for (const auto& file :
         {places.skipFile(), places.leftOutLinksFile(), places.archiverOutput(), places.archiverErrors()}) {
        std::error_code ec;
        std::filesystem::remove(file, ec);
    }
}

} // namespace zarvo
