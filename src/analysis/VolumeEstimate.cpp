#include "analysis/VolumeEstimate.h"

#include <cstdio>

namespace zarvo {

std::string VolumeSizeText(int volumeSize)
{
    if (volumeSize == 0)
        return "1 Max file";
    if (volumeSize == kFloppyVolumeSize)
        return "1.44 M";
    // Steps of half a megabyte: one decimal at most.
    std::string text = std::to_string(volumeSize / 2);
    if (volumeSize % 2 != 0)
        text += ".5";
    return text + " M";
}

std::string VolumeCountText(float ratio)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.2f", static_cast<double>(ratio));
    return std::string(buf) + " files";
}

namespace {

// The estimate of a plan: "1.00 file" for one archive, the count of
// volumes, " 1.00 file" when one volume holds it all, empty when the
// source was not measured.
std::string estimateText(const VolumePlan& plan)
{
    if (plan.oneArchive())
        return "1.00 file";
    if (!plan.measured)
        return {};
    return plan.estimatedVolumes > 1.0f ? VolumeCountText(plan.estimatedVolumes) : " 1.00 file";
}

} // namespace

std::string EstimateVolumes(const PackagingJob& job, JobState& state)
{
    const VolumePlan plan = PlanVolumes(job.volumeSize(), state.source.sizeMB);
    if (plan.oneArchive() || plan.measured)
        RecordVolumePlan(plan, state);
    return estimateText(plan);
}

std::string EstimateText(int volumeSize, float sourceSizeMB)
{
    return estimateText(PlanVolumes(volumeSize, sourceSizeMB));
}

int ArchiveNameLimit(int volumeSize, bool threeDigitNumbers)
{
    if (volumeSize == 0)
        return kSingleArchiveNameLimit;
    return threeDigitNumbers ? kThreeDigitNameLimit : kTwoDigitNameLimit;
}

VolumeSizeView ReactToVolumeSize(PackagingJob& job, JobState& state)
{
    // Raising the value notifies the listeners again; what follows gives
    // the same result for both.
    if (job.sourceIsIso() && job.volumeSize() < kImageMinVolumeSize)
        job.setVolumeSize(kImageMinVolumeSize);

    VolumeSizeView view;
    view.sizePanel = VolumeSizeText(job.volumeSize());
    view.estimate = EstimateVolumes(job, state);
    job.setArchiveNameLimit(ArchiveNameLimit(job.volumeSize(), state.run.threeDigitNumbers));
    return view;
}

} // namespace zarvo
