#pragma once
// The nfo copy each zip receives: the user's nfo ended by the tag line,
// which ends as the nfo's own lines do (LF, CR LF or CR).

#include <optional>
#include <string>

#include "job/JobState.h"
#include "job/PackagingJob.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

// 28 blanks and the program's name; a line starting with its first 40
// characters ends the copy.
inline const std::string kNfoTagLine = std::string(28, ' ') + "Packaged with Zarvo32";
inline const std::string kNfoTagMarker = kNfoTagLine.substr(0, 40);

// The nfo's name in the zips: what follows the last "/" of the job's nfo,
// or the name last prepared when the path has none.
std::string NfoFileName(const PackagingJob& job, const JobState& state);

// The nfo's bytes as a zip receives them, read in memory; nothing when it
// cannot be read.
std::optional<std::string> TaggedNfo(const std::string& nfoPath);

// Sets state.run.nfoFileName from the job's nfo (kept when the path has no
// "/") and writes the working nfo of that name. False when there is no nfo,
// when it cannot be read or the copy cannot be written, and when the nfo is
// the working copy itself (which is then left untouched).
bool PrepareNfo(const PackagingJob& job, JobState& state, const ProgramPlaces& places);

} // namespace zarvo
