#include "run/VolumeCount.h"

#include <algorithm>
#include <filesystem>

#include "analysis/VolumePlan.h"

namespace zarvo {

namespace {

// The archiver's bytes besides the data, as bounds: measured on rar 7
// (RAR5 headers, with the quick-open copies of large files) and on the
// ace of the program's folder.
struct Overhead {
    uint64_t perArchive;  // signatures, main and end headers of the set
    uint64_t perEntry;    // a file's or folder's header without its name
    uint64_t perFileCopy; // rar's quick-open copy of a file header, name not counted
    uint64_t perVolume;   // each further volume: its headers, the split file's header, unused room
    bool volumeNamesFile; // the split file's name is in perVolume's header
};

Overhead lowerBound(Archiver archiver)
{
    if (archiver == Archiver::Rar)
        return {24, 28, 0, 24 + 28, true};
    return {31, 39, 0, 31 + 39, true};
}

Overhead upperBound(Archiver archiver)
{
    if (archiver == Archiver::Rar)
        return {96, 56, 56, 96 + 2 * 56, true};
    // A volume of the ace set may end early by a header and one byte.
    return {31, 39, 0, 31 + 2 * (39 + 1), true};
}

uint64_t entryBytes(const Overhead& o, const TreeTotals& source, uint64_t rootBytes, bool withRoot)
{
    const uint64_t entries = source.files + source.folders - (withRoot ? 0 : std::min<uint64_t>(1, source.folders));
    const uint64_t names = source.nameBytes + (source.files + source.folders) * (rootBytes + 1);
    return entries * o.perEntry + names + source.files * o.perFileCopy +
           (o.perFileCopy ? source.nameBytes + source.files * (rootBytes + 1) : 0);
}

// The smallest count whose volumes hold the data with the headers.
int volumesFor(uint64_t fixed, uint64_t perVolume, uint64_t volumeBytes, uint64_t& lastBytes)
{
    if (volumeBytes <= perVolume)
        return 1;
    // fixed + (n - 1) * perVolume <= n * volumeBytes
    const uint64_t room = volumeBytes - perVolume;
    const uint64_t n = fixed <= volumeBytes ? 1 : 1 + (fixed - volumeBytes + room - 1) / room;
    lastBytes = fixed + (n - 1) * perVolume - (n - 1) * volumeBytes;
    return static_cast<int>(std::min<uint64_t>(n, 1u << 30));
}

std::string rootNameOf(const std::string& source)
{
    std::filesystem::path p = std::filesystem::path(source).lexically_normal();
    if (p.filename().empty())
        p = p.parent_path();
    return p.filename().string();
}

} // namespace

VolumeCount CountVolumes(Archiver archiver, int volumeSize, int compression, const TreeTotals& source,
                         const std::string& rootName)
{
    const uint64_t rootBytes = rootName.size();
    const Overhead low = lowerBound(archiver);
    const Overhead high = upperBound(archiver);
    const uint64_t longest = source.longestName + rootBytes + 1;
    const uint64_t fixedLow = source.bytes + low.perArchive + entryBytes(low, source, rootBytes, false);
    // Compressed data may take a little more than stored where it does not shrink.
    const uint64_t fixedHigh = source.bytes + source.bytes / 256 * (compression > 0 ? 1 : 0) + high.perArchive +
                               entryBytes(high, source, rootBytes, true);
    VolumeCount count;
    // The archiver's bytes do not depend on the source size.
    const uint64_t volumeBytes = PlanVolumes(volumeSize, 0.0f).archiverVolumeBytes;
    if (volumeBytes == 0) {
        count.lastBytesHigh = fixedHigh;
        return count;
    }
    uint64_t lastLow = 0;
    count.low = compression > 0 ? 1 : volumesFor(fixedLow, low.perVolume + 1, volumeBytes, lastLow);
    count.high = volumesFor(fixedHigh, high.perVolume + 2 * longest, volumeBytes, count.lastBytesHigh);
    count.low = std::min(count.low, count.high);
    return count;
}

VolumeCount CountVolumesOfJob(const PackagingJob& job, const TreeTotals& source)
{
    return CountVolumes(job.archiver(), job.volumeSize(), job.compression(), source,
                        rootNameOf(job.resolved(job.sourcePath())));
}

} // namespace zarvo
