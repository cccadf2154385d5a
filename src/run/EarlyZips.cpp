#include "run/EarlyZips.h"

#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "analysis/VolumePlan.h"
#include "run/ArchiverProgress.h"
#include "run/HalfWrittenVolume.h"
#include "run/VolumeOrder.h"
#include "run/ZipNames.h"

namespace zarvo {

namespace fs = std::filesystem;

bool RoomForEarlyZips(const fs::path& workFolder, const fs::path& zipFolder, float sourceSizeMB)
{
    if (sourceSizeMB <= 0.0f)
        return false; // nothing to estimate from
    struct stat work {
    }, zips{};
    if (::stat(workFolder.c_str(), &work) != 0 || ::stat(zipFolder.c_str(), &zips) != 0)
        return false;
    std::error_code ec;
    const fs::space_info space = fs::space(zipFolder, ec);
    if (ec)
        return false;
    const double release = static_cast<double>(sourceSizeMB) * 1000000.0;
    const double needed = work.st_dev == zips.st_dev ? 2 * release : release;
    return static_cast<double>(space.available) >= needed;
}

EarlyZips::EarlyZips(RunContext& run, ZipWriter& writer)
    : run_(run)
    , writer_(writer)
{
}

EarlyZips::~EarlyZips()
{
    discardAll();
}

void EarlyZips::start(const fs::path& workFolder, const std::string& archiveFileName)
{
    workFolder_ = workFolder;
    archiveFileName_ = archiveFileName;
    const PackagingJob& job = run_.job;
    on_ = job.wrapInZips() && job.volumeSize() > 0 &&
          RoomForEarlyZips(workFolder, job.resolved(job.zipFolder()), run_.state.source.sizeMB);
}

void EarlyZips::poll(const std::function<void()>& pumpEvents)
{
    if (!on_ || ended_ || run_.state.run.abortRequested)
        return;
    // What cannot be had here (memory) ends the overlap: the zip stage
    // writes the rest as it always does.
    try {
        look(pumpEvents);
    } catch (...) {
        ended_ = true;
    }
}

void EarlyZips::look(const std::function<void()>& pumpEvents)
{
    // While volumes come, each look follows the zips it began at once.
    const auto now = std::chrono::steady_clock::now();
    if (!begunInLastLook_ && lastLook_ != std::chrono::steady_clock::time_point{} && now - lastLook_ < kInterval)
        return;
    lastLook_ = now;
    const size_t begunBefore = begun_.size();
    const auto volumes = ListVolumes(workFolder_, archiveFileName_);
    if (!volumes)
        return;
    // The order seen before holds, or the rest is left to the zip stage.
    for (size_t k = 0; k < begun_.size(); ++k)
        if (k >= volumes->size() || (*volumes)[k] != begun_[k].volume) {
            ended_ = true;
            return;
        }
    // Every volume but the one being written (the last; ace's has its mark).
    while (begun_.size() + 1 < volumes->size() && !ended_ && !run_.state.run.abortRequested) {
        const size_t k = begun_.size();
        const std::string& volume = (*volumes)[k];
        // The complete volumes after it are deflated while it is begun.
        std::vector<std::string> next;
        for (size_t j = k + 1; j + 1 < volumes->size(); ++j)
            next.push_back((workFolder_ / (*volumes)[j]).string());
        if (volume.ends_with(kAcePartialSuffix) || !beginOne(volume, next, pumpEvents))
            ended_ = true;
    }
    begunInLastLook_ = begun_.size() > begunBefore;
}

bool EarlyZips::beginOne(const std::string& volume, const std::vector<std::string>& next,
                         const std::function<void()>& pumpEvents)
{
    const fs::path file = workFolder_ / volume;
    const auto stamp = StampOf(file);
    if (!stamp)
        return false;
    const PackagingJob& job = run_.job;
    const JobState& state = run_.state;
    // The final name waits for the count; this one has its form, so that
    // an interrupted run's clean-up knows the file.
    const int index = static_cast<int>(begun_.size() + 1);
    const int count = std::max(index + 1, PlanVolumes(job.volumeSize(), state.source.sizeMB).estimatedVolumeCount());
    const std::string baseName =
        ZipBaseName(job.archiveName(), "", ZipNumberText(index, count, job.volumeSize(), state.run.threeDigitNumbers));
    const ZipRequest request{
        ZipBasePath(job.resolved(job.zipFolder()), baseName) + ".zip", {{file.string(), volume}}, {}, next};
    run_.view.setZipNameLabel(ZipNameLabel(baseName));
    ZipEvents events;
    events.pumpEvents = pumpEvents;
    const ZipBeginResult begun = writer_.begin(request, events);
    run_.view.setZipNameLabel({});
    if (!begun.result.written())
        return false;
    begun_.push_back({volume, *stamp, begun.zip});
    return true;
}

bool EarlyZips::begunWith(size_t k) const
{
    return k < begun_.size() && begun_[k].zip.has_value();
}

std::optional<BegunZip> EarlyZips::take(size_t k, const std::string& volumeName, const FileStamp& now)
{
    if (!begunWith(k))
        return std::nullopt;
    Begun& begun = begun_[k];
    const BegunZip zip = *begun.zip;
    begun.zip.reset();
    if (begun.volume == volumeName && now == begun.stamp)
        return zip;
    writer_.discard(zip);
    return std::nullopt;
}

void EarlyZips::discardAll()
{
    for (Begun& begun : begun_)
        if (begun.zip) {
            writer_.discard(*begun.zip);
            begun.zip.reset();
        }
}

} // namespace zarvo
