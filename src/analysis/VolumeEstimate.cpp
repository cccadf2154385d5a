#include "analysis/VolumeEstimate.h"

#include <cstdio>

namespace zarvo {

namespace {

constexpr float kStepBytes = 500000.0f;

} // namespace

std::string VolumeSizeText(int volumeSize)
{
    if (volumeSize == 0)
        return "1 Max file";
    if (volumeSize == 3)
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

std::string EstimateVolumes(const PackagingJob& job, JobState& state)
{
    if (job.volumeSize() == 0)
        return "1.00 file";
    if (state.sourceSizeMB == 0.0f)
        return "";
    state.volumeBytes = static_cast<float>(job.volumeSize()) * kStepBytes;
    const float ratio = state.sourceSizeMB * 1000000.0f / state.volumeBytes;
    state.threeDigitNumbers = ratio > 99.0f;
    return ratio > 1.0f ? VolumeCountText(ratio) : " 1.00 file";
}

std::optional<std::string> EstimateAfterMeasurement(int volumeSize, float sourceSizeMB)
{
    if (volumeSize == 0)
        return std::string("1.00 file");
    if (sourceSizeMB == 0.0f)
        return std::nullopt;
    const float volumeBytes = static_cast<float>(volumeSize) * kStepBytes;
    const float ratio = sourceSizeMB * 1000000.0f / volumeBytes;
    return ratio > 1.0f ? VolumeCountText(ratio) : std::string("1.00 file");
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
    if (job.volumeSize() == 0)
        state.threeDigitNumbers = false;
    job.setArchiveNameLimit(ArchiveNameLimit(job.volumeSize(), state.threeDigitNumbers));
    return view;
}

} // namespace zarvo
