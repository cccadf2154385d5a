#pragma once
// How many volumes the archiver will write for a measured source, from the
// volume's real size, the source's bytes and the archiver's own bytes
// (headers per file, folder and volume). With Store the two bounds meet
// for all but sources that end right at a volume's end; with compression
// the upper bound holds.

#include <cstdint>
#include <string>

#include "analysis/SourceTreeSize.h"
#include "job/PackagingJob.h"

namespace zarvo {

struct VolumeCount {
    int low = 1;
    int high = 1;
    uint64_t lastBytesHigh = 0; // the last volume's bytes at the upper bound
    bool certain() const { return low == high; }
};

// rootName is the name the source is stored under (its last path part).
VolumeCount CountVolumes(Archiver archiver, int volumeSize, int compression, const TreeTotals& source,
                         const std::string& rootName);

// The count for the job's archiver, volume size and compression, its source
// stored under the source's last path part: the release plan's count, and
// the counter's while the archiver writes.
VolumeCount CountVolumesOfJob(const PackagingJob& job, const TreeTotals& source);

} // namespace zarvo
