#include "analysis/VolumePlan.h"

#include <cmath>

namespace zarvo {

namespace {

uint64_t archiverVolumeBytes(int volumeSize)
{
    if (volumeSize == kFloppyVolumeSize)
        return kFloppyVolumeBytes;
    return static_cast<uint64_t>(volumeSize) * kVolumeStepBytes;
}

} // namespace

int VolumePlan::estimatedVolumeCount() const
{
    if (oneArchive() || estimatedVolumes <= 0.0f)
        return 0;
    return static_cast<int>(std::ceil(estimatedVolumes));
}

std::string VolumePlan::archiveExtension(Archiver archiver) const
{
    return archiver == Archiver::Rar ? ".rar" : ".ace";
}

std::string VolumePlan::volumeSwitch(Archiver archiver) const
{
    if (archiver == Archiver::Rar)
        return "-v" + (oneArchive() ? std::string("0000") : std::to_string(archiverVolumeBytes)) + "b";
    return oneArchive() ? std::string() : "-v" + std::to_string(archiverVolumeBytes / 1000);
}

VolumePlan PlanVolumes(int volumeSize, float sourceSizeMB)
{
    VolumePlan plan;
    plan.volumeSize = volumeSize;
    plan.measured = sourceSizeMB != 0.0f;
    if (plan.oneArchive())
        return plan;
    plan.estimateVolumeBytes = static_cast<float>(volumeSize) * static_cast<float>(kVolumeStepBytes);
    plan.archiverVolumeBytes = archiverVolumeBytes(volumeSize);
    plan.estimatedVolumes = sourceSizeMB * 1000000.0f / plan.estimateVolumeBytes;
    plan.threeDigitNumbers = plan.estimatedVolumes > kTwoDigitVolumes;
    return plan;
}

void RecordVolumePlan(const VolumePlan& plan, JobState& state)
{
    state.run.threeDigitNumbers = plan.threeDigitNumbers;
}

VolumePlan DecideVolumePlan(const PackagingJob& job, JobState& state)
{
    const VolumePlan plan = PlanVolumes(job.volumeSize(), state.source.sizeMB);
    RecordVolumePlan(plan, state);
    return plan;
}

} // namespace zarvo
