#pragma once
// What a finish checks against the record of the set before it makes a
// zip: that the volumes left, the zips the run named and the user's files
// are those the run had, that the names it will write are free, and that
// the zip folder has room for the zips left.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "run/FinishRelease.h"

namespace zarvo {

// Where the set stands: per volume of the record, the zip that holds it
// and whether that zip is done (named by the run, its volume gone since).
struct SetProgress {
    std::vector<std::string> zipPaths;
    std::vector<bool> present; // the volume is still in the work folder
    std::vector<bool> zipped;
};
SetProgress ProgressOfSet(const ReleaseToFinish& release);

// The zip path of the record's volume k (0 first), as the run named it.
std::string RecordedZipPath(const ReleaseToFinish& release, size_t volume);

// How many zips the record names are still at their names as the run
// named them (the same file, of the same size).
int NamedZipsInPlace(const ReleaseRecord& record);

// The first volume that is not as the archiver left it, the first named
// zip of a gone volume that is not the zip the run made, a gone volume
// without its zip: why the set cannot be finished. Nothing when all hold.
std::optional<std::string> SetMismatch(const ReleaseToFinish& release, const SetProgress& progress);

// The first of the diz, the nfo, the extras and the zip comment that is
// not as the run read it, in words ("the nfo changed since the run: ...").
std::optional<std::string> ReleaseFileMismatch(const ReleaseToFinish& release);

// The files in the zip folder at names the finish writes (the zips still
// to make, the checksum file) that are not zips the run named (as the
// record has them, or beginning with their volume still there): their
// file names, in order.
std::vector<std::string> NamesHeldForFinish(const ReleaseToFinish& release, const SetProgress& progress);

// Why the zip folder cannot take the zips left: less room than their
// volumes need there (when the work folder shares the zip folder's file
// system, each batch's volumes make room for the next).
std::optional<std::string> RoomShortForFinish(const ReleaseToFinish& release, const SetProgress& progress);

} // namespace zarvo
