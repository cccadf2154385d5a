/*
 * Turns the work folder of an interrupted run back into a job and zips the volumes it still holds.
 * LoadReleaseToFinish checks folder and record and rebuilds the job from the script lines in the
 * record; FinishableReleases does the same for each work folder of a drive to build a list.
 * FinishRelease then puts the record's settings in place, works out the progress once, runs every
 * check against it and hands the rest to the zip stage. A refusal travels as text up to the
 * function that ends the run.
 */
#include "run/FinishRelease.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <system_error>

#include "job/ScriptFile.h"
#include "run/FinishChecks.h"
#include "run/ReplacedZips.h"
#include "run/RunAbort.h"
#include "run/RunProgress.h"
#include "run/VolumeOrder.h"
#include "run/ZipStage.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

const char* const kWorkFolderPrefix = "Zarvo";

FinishLoad refusedLoad(std::string why)
{
    return {std::nullopt, std::move(why)};
}

// The record: a regular file of this user, its link never followed.
std::optional<std::string> recordRefusal(const fs::path& workFolder)
{
    const fs::path record = ReleaseRecordPath(workFolder);
    struct stat info {};
    if (::lstat(record.c_str(), &info) != 0)
        return workFolder.string() + " holds no record of a set: run the job again";
    if (!S_ISREG(info.st_mode))
        return "the record " + record.string() + " is not a regular file";
    if (info.st_uid != ::geteuid())
        return "the record " + record.string() + " belongs to another user";
    return std::nullopt;
}

// The folder as the run made it: the user's, and no one else may write in it.
std::optional<std::string> folderRefusal(const fs::path& workFolder)
{
    struct stat info {};
    // lstat does not follow a link, so a link to a folder is refused here as well.
    if (::lstat(workFolder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        return workFolder.string() + " is not a work folder";
    if (info.st_uid != ::geteuid())
        return "the work folder " + workFolder.string() + " belongs to another user";
    // Either write bit is enough to refuse: mode 0755 passes, 0775 does not.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "the work folder " + workFolder.string() + " can be written by other users";
    return std::nullopt;
}

bool isWorkFolderName(const std::string& name)
{
    const std::string prefix = kWorkFolderPrefix;
    // At least three digits must follow the prefix: "Zarvo001" has 8 characters and passes,
    // "Zarvo01" has 7 and fails. The length test comes first, so the iterator past the prefix
    // stays within the name.
    return name.size() > prefix.size() + 2 && name.compare(0, prefix.size(), prefix) == 0 &&
           std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A refused finish ends as a failed run, unattended with the status of a
// job that cannot be done as it stands.
RunResult refused(RunContext& run, const std::string& why, const fs::path& workFolder)
{
    RunResult result;
    result.end = RunFailureExit(run, why, workFolder);
    // Set after RunFailureExit, whose result would otherwise replace this status.
    if (isUnattended(run.state.session.launchMode))
        result.end.exitStatus = kExitJobIncomplete;
    return result;
}

// The settings the record holds stand for the finish; the window's own
// come back after it, whichever way it ends.
class RecordSettings {
public:
    // The window's settings are copied in the initializer list, before the body overwrites them.
    // Only state.settings is restored later; the values put into state.run stay.
    RecordSettings(JobState& state, const ReleaseRecord& record)
        : state_(state)
        , windows_(state.settings)
    {
        state.settings.zipCommentOn = record.zipCommentOn;
        state.settings.zipCommentPath = record.zipCommentPath;
        state.settings.checksumFileOn = record.checksumFileOn;
        state.run.zipCount = static_cast<int16_t>(record.zipCount);
        state.run.threeDigitNumbers = record.threeDigitNumbers;
        state.run.nfoFileName = record.nfoFileName;
    }
    // Runs on a refusal, on a normal end and when an exception unwinds the finish alike. The
    // JobState must outlive this object.
    ~RecordSettings() { state_.settings = windows_; }
    RecordSettings(const RecordSettings&) = delete;
    RecordSettings& operator=(const RecordSettings&) = delete;

private:
    JobState& state_;
    SettingsChoices windows_;
};

// Names the finish writes that other files hold: refused unattended,
// asked attended as a run asks.
std::optional<std::string> namesHeldRefusal(const ReleaseToFinish& release, const SetProgress& progress,
                                            const JobState& state, Dialogs& dialogs)
{
    const std::vector<std::string> held = NamesHeldForFinish(release, progress);
    if (held.empty())
        return std::nullopt;
    // No one can answer a question here, so the first held name is enough to refuse.
    if (isUnattended(state.session.launchMode))
        return "the zip folder " + release.record.zipFolder + " holds " + held.front() +
               ", which the run did not make: the finish would write over it";
    const Message question{kErrorTitle, OverwriteQuestionText(kDuplicateZipName, held), Icon::Exclamation,
                           Buttons::OkCancel};
    // Any answer but Cancel lets the finish go on and write over the held names.
    if (dialogs.message(question) != Button::Cancel)
        return std::nullopt;
    return "zips of the name exist; not overwritten";
}

// Every check before the first zip, in order; the first refusal.
std::optional<std::string> whyNotFinished(const ReleaseToFinish& release, const SetProgress& progress, RunContext& run,
                                          Dialogs& dialogs)
{
    // The checks that refuse outright on the set and the user's files come before the one that may
    // ask, so nobody is asked about a finish these already rule out.
    if (auto why = SetMismatch(release, progress))
        return why;
    if (auto why = ReleaseFileMismatch(release))
        return why;
    if (auto why = namesHeldRefusal(release, progress, run.state, dialogs))
        return why;
    // This check reads run.state, which must hold the record's settings by now.
    if (auto stop = CheckZipFolderAndItems(run.job, run.state, run.places))
        return stop->reason;
    return RoomShortForFinish(release, progress);
}

std::vector<std::string> volumeNames(const ReleaseRecord& record)
{
    // Gone volumes are listed too: the position in this list is the index into progress.zipped,
    // and leaving one out would shift the rest.
    std::vector<std::string> names;
    names.reserve(record.volumes.size());
    for (const RecordedVolume& volume : record.volumes)
        names.push_back(volume.name);
    return names;
}

EndDecision zipTheRest(const ReleaseToFinish& release, const SetProgress& progress, RunContext& run, RunPorts& ports)
{
    // The level comes from the record, so that the remaining zips are made like those the run
    // already named.
    ports.zipWriter.setCompressionLevel(release.record.compressionLevel);
    const ZipStageResume resume{release.record, progress.zipped};
    const ZipStageResult zipped =
        ZipStage(run, ports.zipWriter, ports.clock).run(release.workFolder, volumeNames(release.record), &resume);
    return EndOfZipStage(run, zipped, release.workFolder, ports.sound);
}

} // namespace

FinishLoad LoadReleaseToFinish(const fs::path& workFolder)
{
    // The folder is judged before the record: only where no other user can write does a verdict on
    // the record still hold when it is read a moment later.
    if (auto why = folderRefusal(workFolder))
        return refusedLoad(*why);
    if (auto why = recordRefusal(workFolder))
        return refusedLoad(*why);
    ReleaseRecordRead read = ReadReleaseRecord(workFolder);
    if (!read.record)
        return refusedLoad(read.reason);
    ReleaseToFinish release{workFolder, std::move(*read.record), PackagingJob()};
    const ScriptReadResult script =
        ReadScriptText(release.job, ScriptText(release.record.scriptLines), release.record.resolveFrom);
    if (!script.ok)
        return refusedLoad("the job in the record " + ReleaseRecordPath(workFolder).string() +
                           " cannot be read: " + script.reason);
    // Set after the script is read, so that the record's archiver stands over anything the script
    // gave.
    release.job.setArchiver(release.record.archiver);
    return {std::move(release), {}};
}

std::vector<FinishableRelease> FinishableReleases(const std::string& workDrive)
{
    std::vector<std::string> names;
    std::error_code ec;
    // A drive that cannot be opened gives an empty list, and an error on the way ends the loop
    // with the names found so far. Neither throws.
    for (fs::directory_iterator it(workDrive, ec), end; !ec && it != end; it.increment(ec))
        if (isWorkFolderName(it->path().filename().string()))
            names.push_back(it->path().filename().string());
    std::sort(names.begin(), names.end(), NaturalLess);
    std::vector<FinishableRelease> releases;
    for (const std::string& name : names) {
        const fs::path folder = fs::path(workDrive) / name;
        const FinishLoad load = LoadReleaseToFinish(folder);
        // Folders that fail a check are left out without a word; their refusal text is dropped.
        if (!load.release)
            continue;
        // A folder that cannot be listed is still offered, with no volumes left.
        const std::vector<std::string> volumes = ListVolumes(folder, {}).value_or(std::vector<std::string>{});
        releases.push_back({folder, load.release->job.archiveName(), load.release->record.zipFolder,
                            static_cast<int>(volumes.size()), VolumeBytes(folder, volumes),
                            NamedZipsInPlace(load.release->record)});
    }
    return releases;
}

RunResult FinishRelease(const ReleaseToFinish& release, RunContext& run, RunPorts& ports)
{
    ForgetAbort(run.state);
    ClearProgressPage(run.view);
    if (!isUnattended(run.state.session.launchMode))
        run.view.showProgressPage();
    run.state.session.savedSourcePath = run.view.sourcePanelText();

    // This has to be a named object, alive to the end of the function: the checks and the zip
    // stage both read the settings it puts in place, and a temporary would restore the window's at
    // once.
    const RecordSettings settings(run.state, release.record);
    // Taken once, so that the checks and the zip stage agree on which volumes are done.
    const SetProgress progress = ProgressOfSet(release);
    if (auto why = whyNotFinished(release, progress, run, ports.dialogs))
        return refused(run, *why, release.workFolder);
    RunResult result;
    result.end = zipTheRest(release, progress, run, ports);
    return result;
}

} // namespace zarvo
