#pragma once
// What a volume size means for a source: the bytes of a volume, the
// estimated number of volumes, whether the volumes are numbered with three
// digits, the archive's extension and the archiver's size switch.

#include <cstdint>
#include <string>

#include "job/JobState.h"
#include "job/PackagingJob.h"

namespace zarvo {

// One step of the volume size scroll bar: size N is N x 500,000 bytes.
inline constexpr uint64_t kVolumeStepBytes = 500000;
// Size 3 is a 1.44 MB floppy.
inline constexpr int kFloppyVolumeSize = 3;
inline constexpr uint64_t kFloppyVolumeBytes = 1440000;
// Above this many estimated volumes they are numbered with three digits.
inline constexpr float kTwoDigitVolumes = 99.0f;

struct VolumePlan {
    int volumeSize = 0;    // 0: one archive without volumes
    bool measured = false; // the source size is known (above 1,000,000 bytes)
    // The estimate counts every size in whole steps, a floppy too (3 x
    // 500,000 = 1,500,000 bytes): the counts the Zip page has always shown
    // and the three-digit numbering follow from it. The archiver is asked
    // for the floppy's real 1,440,000 bytes, and the real bytes tell a full
    // volume from a cut-off one.
    float estimateVolumeBytes = 0.0f; // 0 for one archive
    uint64_t archiverVolumeBytes = 0; // 0 for one archive
    // The source's bytes over estimateVolumeBytes, in single precision; 0
    // for one archive or an unmeasured source.
    float estimatedVolumes = 0.0f;
    bool threeDigitNumbers = false; // the estimate is above 99 volumes

    bool oneArchive() const { return volumeSize == 0; }

    // The estimate rounded up to whole volumes, as the counter shows it; 0
    // when the source was not measured or the set is one archive.
    int estimatedVolumeCount() const;

    // ".rar" or ".ace" whatever the count: rar numbers the volumes
    // demo.part001.rar... itself, and would make demo.001.part001.rar of an
    // archive named demo.001.
    std::string archiveExtension(Archiver archiver) const;

    // The archiver's size switch: rar counts bytes ("-v1440000b", "-v0000b"
    // for one archive), ace thousands of bytes ("-v1440", nothing for one
    // archive).
    std::string volumeSwitch(Archiver archiver) const;
};

// The plan of a volume size (the scroll bar's index) for a source of
// sourceSizeMB megabytes of 1,000,000 bytes (0: not measured).
VolumePlan PlanVolumes(int volumeSize, float sourceSizeMB);

// Records the plan's three-digit numbering in the state.
void RecordVolumePlan(const VolumePlan& plan, JobState& state);

// The plan of the job's volume size for the source as measured, recorded
// in the state.
VolumePlan DecideVolumePlan(const PackagingJob& job, JobState& state);

} // namespace zarvo
