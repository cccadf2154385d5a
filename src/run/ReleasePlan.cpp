#include "run/ReleasePlan.h"

#include <filesystem>
#include <system_error>

#include "analysis/DriveSpace.h"
#include "analysis/VolumePlan.h"
#include "extras/DizNumbering.h"
#include "extras/ExtraFiles.h"
#include "extras/Nfo.h"
#include "extras/ZipCommentFile.h"
#include "job/Notation.h"
#include "platform/TextFile.h"
#include "run/ArchiverCommand.h"
#include "run/ArchiverStage.h"
#include "run/CheckLoadedJob.h"
#include "run/ReplacedZips.h"
#include "run/RunValidation.h"
#include "run/VolumeCount.h"
#include "run/ZipNames.h"

namespace zarvo {

namespace fs = std::filesystem;

namespace {

// A zip entry's local and central headers, and the end record of a zip.
constexpr uint64_t kZipEntryBytes = 30 + 46;
constexpr uint64_t kZipEndBytes = 22;

std::string widthPadded(int n, int count)
{
    return zeroPadded(n, static_cast<int>(std::to_string(count).size()));
}

uint64_t fileBytes(const fs::path& file)
{
    std::error_code ec;
    const auto size = fs::file_size(file, ec);
    return ec ? 0 : size;
}

bool refused(ReleasePlan& plan, const std::string& reason, std::optional<Message> message = std::nullopt)
{
    plan.reason = reason;
    plan.message = std::move(message);
    return false;
}

// The checks in the run's order: the load check, the archiver's command
// line, the run's own checks.
bool passChecks(ReleasePlan& plan, const PackagingJob& job, JobState& state, const PlanPorts& ports)
{
    NoLauncher launcher("the plan of a release opens nothing");
    PackagingJob loaded(job);
    JobState atLoad = state;
    const Outcome load = CheckLoadedJob(loaded, atLoad, ports.places, launcher, DizTestFiles::LeftAlone);
    if (!atLoad.session.jobComplete)
        return refused(plan, load.reason.empty() ? "the job is incomplete" : load.reason, load.message);
    const RunValidation checks = CheckRun(
        job, state, ports.places, ports.processes, launcher,
        [&plan, &job]() -> std::optional<RunValidation> {
            plan.notes.push_back(OneLine(kDuplicateZipName));
            plan.replacedZips = ZipsOfSetInFolder(job.resolved(job.zipFolder()), job.archiveName());
            return std::nullopt;
        },
        DizTestFiles::LeftAlone);
    if (!checks.passed())
        return refused(plan, checks.reason, checks.outcome.message);
    if (const auto unsafe = UnsafeCommandText(job, job.resolved(job.sourcePath()), ports.places); !unsafe.empty())
        return refused(plan, unsafe);
    return true;
}

void warnOfFreeSpace(ReleasePlan& plan, const PackagingJob& job, const JobState& state, DriveInfo& drives)
{
    if (const auto work = CheckWorkDriveSpace(job.workDrive(), state.source.sizeMB, drives))
        plan.warnings.push_back(OneLine(work->text));
    if (!job.wrapInZips())
        return;
    const uint64_t free = drives.freeBytes(job.resolved(job.zipFolder()));
    if (free < plan.releaseBytes)
        plan.warnings.push_back("the zip folder " + job.zipFolder() + " has " + thousands(free) +
                                " bytes free, the release needs about " + thousands(plan.releaseBytes));
}

// What every zip holds beside its volume.
void fillZips(ReleasePlan& plan, const PackagingJob& job, const JobState& state, const PlanPorts& ports)
{
    const std::string dateStamp = DateStamp(state.session.launchMode, ports.today);
    const std::string nfoName = NfoFileName(job, state);
    const std::string nfo = TaggedNfo(job.resolved(job.nfoPath())).value_or(std::string());
    const ExtraFiles extra = job.extraPath().empty() ? ExtraFiles{} : ListExtraFiles(job);
    uint64_t extraBytes = 0;
    std::vector<std::string> extraNames;
    for (const auto& file : extra.files) {
        extraNames.push_back(file.filename().string());
        extraBytes += fileBytes(file) + kZipEntryBytes + 2 * file.filename().string().size();
    }
    const uint64_t comment = state.settings.zipCommentOn ? fileBytes(state.settings.zipCommentPath) : 0;
    const int count = plan.countHigh;
    for (int k = 0; k < static_cast<int>(plan.zips.size()); ++k) {
        PlannedZip& zip = plan.zips[k];
        const int index = k + 1;
        zip.zipName = ZipBaseName(job.archiveName(), dateStamp,
                                  ZipNumberText(index, count, job.volumeSize(), state.run.threeDigitNumbers)) +
                      ".zip";
        if (job.dizAutoNumber()) {
            zip.dizNumber = NumberText(index, count, state.run.threeDigitNumbers);
            zip.diz = NumberedDiz(job, index, count, state.run.threeDigitNumbers).value_or(std::string());
        } else {
            zip.diz = readBytes(job.resolved(job.dizPath())).value_or(std::string());
        }
        uint64_t bytes = zip.volumeBytes + kZipEntryBytes * 2 + 2 * zip.volume.size() + zip.diz.size() +
                         2 * std::string("file_id.diz").size() + kZipEndBytes + comment;
        if (job.extraFirstZipOnly() == 0 || index == 1) {
            zip.nfoName = nfoName;
            zip.nfo = nfo;
            zip.extras = extraNames;
            bytes += kZipEntryBytes + 2 * nfoName.size() + nfo.size() + extraBytes;
        }
        zip.comment = state.settings.zipCommentOn;
        plan.releaseBytes += bytes;
    }
}

} // namespace

std::vector<std::string> PlannedVolumeNames(Archiver archiver, const std::string& archiveName,
                                            const std::string& extension, int count)
{
    std::vector<std::string> names;
    if (archiver == Archiver::Rar) {
        const std::string base = extension == ".rar" ? archiveName : archiveName + extension;
        if (count <= 1)
            return {base + ".rar"};
        for (int i = 1; i <= count; ++i)
            names.push_back(base + ".part" + widthPadded(i, count) + ".rar");
        return names;
    }
    names.push_back(archiveName + extension);
    for (int n = 0; n + 1 < count; ++n)
        names.push_back(archiveName + (n < 100 ? ".c" + zeroPadded(n, 2) : "." + zeroPadded(n, 3)));
    return names;
}

ReleasePlan PlanRelease(const PackagingJob& job, const JobState& runState, const TreeTotals& source,
                        const PlanPorts& ports)
{
    ReleasePlan plan;
    plan.sourceBytes = source.bytes;
    JobState state = runState;
    state.session.dizTestShowsResult = false;
    if (!passChecks(plan, job, state, ports)) {
        warnOfFreeSpace(plan, job, state, ports.drives);
        return plan;
    }
    plan.runWouldStart = true;

    const VolumeCount count = CountVolumesOfJob(job, source);
    plan.countLow = count.low;
    plan.countHigh = count.high;
    const VolumePlan volumes = DecideVolumePlan(job, state);
    const std::string extension = volumes.archiveExtension(job.archiver());
    for (const auto& name : PlannedVolumeNames(job.archiver(), job.archiveName(), extension, count.high)) {
        PlannedZip zip;
        zip.volume = name;
        zip.volumeBytes = volumes.archiverVolumeBytes;
        plan.zips.push_back(std::move(zip));
    }
    plan.zips.back().volumeBytes = count.lastBytesHigh;
    if (job.wrapInZips()) {
        fillZips(plan, job, state, ports);
    } else {
        for (const auto& zip : plan.zips)
            plan.releaseBytes += zip.volumeBytes;
    }
    warnOfFreeSpace(plan, job, state, ports.drives);
    return plan;
}

} // namespace zarvo
