#pragma once
// The zip's number in its file_id.diz: the test of the chosen line and
// column, and the numbered copy each zip receives. Lines end at LF, CR LF
// or CR; the copies keep every byte but the number's.

#include <string>

#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Launcher.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

inline const char* const kColumnTooHigh = "Column number too high";
inline const char* const kLineTooHigh = "Line number too high";
inline const char* const kDizUnreadable = "The file_id.diz can't be read";
inline const char* const kDizTestCopyUnwritable = "The test copy of the file_id.diz can't be written";

// "03/12", or "003/012" with three digits; a wider number is written in full.
std::string NumberText(int zipIndex, int zipCount, bool threeDigits);

// Checks the numbering settings against the diz and sets
// state.dizTestPassed (left alone when there is no diz or numbering is off).
// With state.dizTestShowsResult the numbered copy is opened in the editor
// and kept for it until the next test or the shut-down clean-up. In the
// unattended modes the outcome carries no message.
Outcome TestDizNumbering(const PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher);

// Writes the working diz from the job's diz with the number of
// state.zipIndex of state.zipCount; false on any failure.
bool WriteNumberedDiz(const PackagingJob& job, const JobState& state, const ProgramPlaces& places);

// Numbering off: the job's diz copied over the working diz, left writable.
bool CopyDizToWorking(const PackagingJob& job, const ProgramPlaces& places);

} // namespace zarvo
