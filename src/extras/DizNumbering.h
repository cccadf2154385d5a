#pragma once
// The zip's number in its file_id.diz: the test of the chosen line and
// column, and the numbered copy each zip receives. Lines end at LF, CR LF
// or CR; the copies keep every byte but the number's.

#include <optional>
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

// What the numbering test finds, read in memory: nothing is written.
struct DizNumberingCheck {
    bool passed = false;
    bool read = false;          // the diz was read: sample holds it
    Focus focus = Focus::None;  // the box to point at when it failed
    const char* text = nullptr; // the message of a failure, if it has one
    // The diz numbered "01/99" ("001/999"), up to the line that has no room
    // for it when the test failed there.
    std::string sample;
};

// The test of the boxes and the diz against the widest number; the diz
// may not be the test copy.
DizNumberingCheck CheckDizNumbering(const PackagingJob& job, bool threeDigits, const ProgramPlaces& places);

// The diz's bytes as zip zipIndex of zipCount receives them; nothing when
// the boxes are refused or the diz cannot be read.
std::optional<std::string> NumberedDiz(const PackagingJob& job, int zipIndex, int zipCount, bool threeDigits);

// Checks the numbering settings against the diz and sets
// state.session.dizTestPassed (left alone when there is no diz or numbering
// is off). With state.session.dizTestShowsResult the numbered copy is written
// (as far as the test got), opened in the editor when it passed and kept for
// it until the next test or the shut-down clean-up; a test that shows nothing
// removes it. With LeftAlone (a plan of the release) no file is touched and
// nothing is opened. In the unattended modes the outcome carries no message;
// a failure's outcome carries its one-line reason in every mode.
enum class DizTestFiles { Written, LeftAlone };
Outcome TestDizNumbering(const PackagingJob& job, JobState& state, const ProgramPlaces& places, Launcher& launcher,
                         DizTestFiles files = DizTestFiles::Written);

// Writes the working diz from the job's diz with the number of
// state.run.zipIndex of state.run.zipCount; false on any failure.
bool WriteNumberedDiz(const PackagingJob& job, const JobState& state, const ProgramPlaces& places);

// Numbering off: the job's diz copied over the working diz, left writable.
bool CopyDizToWorking(const PackagingJob& job, const ProgramPlaces& places);

} // namespace zarvo
