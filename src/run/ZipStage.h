#pragma once
// The zip stage: each volume the archiver left, in the archiver's order,
// wrapped in a zip of its own with the diz, the nfo, the extra and the zip
// comment, written whole by the zip writer; the volume is deleted once its
// zip, checked against it, has its name on the disk and the last look finds
// both as they were. With the checksum file on, the set's NAME.sfv follows
// the last zip.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "run/EarlyZips.h"
#include "run/ReleaseRecord.h"
#include "run/RunEndings.h"
#include "run/VolumeWatch.h"
#include "zip/ZipWriter.h"

namespace zarvo {

enum class ZipStageEnd {
    Complete,   // every volume zipped and deleted
    ZipFailure, // a zip could not be written or was aborted: ZipFailureExit
    RunFailure, // a work file could not be made, a volume not deleted: RunFailureExit
};

struct ZipStageResult {
    ZipStageEnd end = ZipStageEnd::Complete;
    std::string reason;    // which step, when it did not complete
    std::string dateStamp; // the date every zip name of the run carries

    bool operator==(const ZipStageResult&) const = default;

    static ZipStageResult zipFailure(std::string why) { return {ZipStageEnd::ZipFailure, std::move(why)}; }
    static ZipStageResult runFailure(std::string why) { return {ZipStageEnd::RunFailure, std::move(why)}; }
};

// Small volumes' zips wait for their names in batches of at most this many
// bytes of volumes and this many zips: the batch being named and the next.
inline constexpr uint64_t kBytesNamedTogether = 64 * 1024 * 1024;
inline constexpr size_t kZipsNamedTogether = 256;

// The level the job's zips are made with: 6, or 9 with "Zip Extra".
int ZipCompressionLevel(const PackagingJob& job);

// A finish takes up the set where the run left it: the record of the run
// (its date, its count, the zips it named) decides, not the clock.
struct ZipStageResume {
    ReleaseRecord record;
    // Per volume of record.volumes: its zip was named by the run and is
    // made again only when its volume is still there.
    std::vector<bool> zipped;
};

// The zip stage of one run or finish. It owns the zips begun early: the
// archiver stage begins them through earlyZips(), the run finishes them
// with the rest of their items, and what is not finished is removed when
// the stage's run ends, by discardEarlyZips, or with the stage.
class ZipStage {
public:
    ZipStage(RunContext& run, ZipWriter& writer, Clock& clock);
    ZipStage(const ZipStage&) = delete;
    ZipStage& operator=(const ZipStage&) = delete;

    // For the archiver stage: begins the zips of the volumes it completes,
    // while it runs, when the run overlaps.
    VolumeWatch earlyZips();
    // Removes every zip begun early and not finished: the archiver gave no
    // volumes to zip.
    void discardEarlyZips();

    // Zip k holds volumes[k-1] (bare names in workFolder). Reads
    // state.run.zipCount and state.run.threeDigitNumbers; sets
    // state.run.zipIndex. The writer's compression level is set before.
    // Before the first zip, what an interrupted run left of zips of this
    // archive name is removed, and the record of the set is written into
    // the work folder; each batch of zips that takes its names adds their
    // lines to it before any of their volumes goes. A zip renamed over an
    // older one takes the set's older checksum file with it. A zip begun
    // early with its volume is finished with the rest of its items; any
    // other is written whole, the same zip either way; no zip begun early
    // outlives the run. With a resume, volumes are the record's, in its
    // order; only the zips of those not zipped are made, under the
    // record's names, their lines added to the record, and the working diz
    // and nfo carry the times the last named zip's entries carry.
    ZipStageResult run(const std::filesystem::path& workFolder, const std::vector<std::string>& volumes,
                       const ZipStageResume* resume = nullptr);

private:
    RunContext& run_;
    ZipWriter& writer_;
    Clock& clock_;
    EarlyZips early_;
};

} // namespace zarvo
