#pragma once
// What every zip of a release holds besides its volumes: the diz, the nfo,
// the extra and the zip comment, made ready once for the zip stage.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "run/RunEndings.h"
#include "run/ZipStage.h"
#include "zip/ZipWriter.h"

namespace zarvo {

// A file stored under its own name.
ZipItem FileItem(const std::filesystem::path& file);

// The times the working diz's and nfo's entries carry, in the record of
// the set.
struct EntryTimes {
    int64_t dizNs = 0;
    int64_t nfoNs = 0;
};

// The diz, the nfo and the extra: every zip gets the same files, as it
// gets the same comment; only a numbered diz is written again for each
// zip.
class ReleaseFiles {
public:
    explicit ReleaseFiles(RunContext& run)
        : run_(run)
    {
    }

    // The working copies and the extra's list, before the first zip; with
    // `kept`, their entries carry those times.
    std::optional<ZipStageResult> prepare(std::optional<EntryTimes> kept = std::nullopt);
    // The current zip's files after its volume.
    std::optional<ZipStageResult> addTo(std::vector<ZipItem>& items);
    // The times the entries of the working diz and nfo carry now.
    EntryTimes entryTimes() const;

private:
    std::optional<ZipStageResult> writeDiz();

    RunContext& run_;
    std::optional<EntryTimes> kept_; // the times a resumed set's entries carry
    std::vector<ZipItem> diz_;       // the one working diz
    std::vector<ZipItem> extras_;    // the nfo, then the extra's files
};

// The comment file's bytes, read once so that every zip gets the same; the
// file may have changed since the run's checks, so the same rule holds here.
std::optional<ZipStageResult> ReadZipComment(const JobState& state, std::string& comment);

} // namespace zarvo
