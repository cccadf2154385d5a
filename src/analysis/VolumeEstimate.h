#pragma once
// The volume size scroll bar, its size panel, the estimated number of
// volumes and the archive name's length limit that follows from it.

#include <string>

#include "analysis/VolumePlan.h"
#include "job/JobState.h"
#include "job/PackagingJob.h"

namespace zarvo {

// Smallest volume size while the source is a CD image (5 MB volumes).
inline constexpr int kImageMinVolumeSize = 10;
inline constexpr int kSingleArchiveNameLimit = 20;
inline constexpr int kThreeDigitNameLimit = 5;
inline constexpr int kTwoDigitNameLimit = 6;

// The size panel: "1.44 M" for 3, "1 Max file" for 0, else the megabytes with at
// most two decimals and no trailing zeros, then " M".
std::string VolumeSizeText(int volumeSize);

// The volume estimate for a ratio above 1: two decimals and " files".
std::string VolumeCountText(float ratio);

// Records the volume plan in the state (an unmeasured source leaves the
// state as the last estimate left it) and gives the volume estimate:
// "1.00 file" for one archive, the count of volumes, " 1.00 file" when one
// volume holds it all, empty when the source was not measured.
std::string EstimateVolumes(const PackagingJob& job, JobState& state);

// The volume estimate of EstimateVolumes for a volume size and a source
// size, recording nothing: after every measurement the label shows it, and
// the numbering and the name limit stay as they were.
std::string EstimateText(int volumeSize, float sourceSizeMB);

// The archive name's limit for a volume size: 20 for one archive, else 5 or
// 6 by the number of digits of the volume numbers.
int ArchiveNameLimit(int volumeSize, bool threeDigitNumbers);

// What the window shows after the volume size changed.
struct VolumeSizeView {
    std::string sizePanel; // the volume size in MB
    std::string estimate;  // the volume estimate
};

// The reaction to a change of the volume size: keeps an image's volumes at
// 10 or more, estimates the volumes and sets the archive name's limit
// (which cuts the name).
VolumeSizeView ReactToVolumeSize(PackagingJob& job, JobState& state);

} // namespace zarvo
