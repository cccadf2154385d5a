#pragma once
// Choosing the source and measuring it: a folder by the program's own
// measurement and its size report, a CD image by its length.

#include <optional>
#include <string>

#include "analysis/SourceTreeSize.h"
#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "platform/Dialogs.h"
#include "platform/DriveInfo.h"
#include "platform/ProgramPlaces.h"

namespace zarvo {

inline constexpr const char* kCalculatingText = "Calculating files and size";
inline constexpr const char* kMeasureErrorText = "Error";

// Measures a folder (or a single file) and gives the figures; writes
// nothing. A single file's name is its file name.
std::optional<TreeTotals> MeasureSourceInMemory(const std::string& source);

// Measures a folder (or a single file) and writes the size report. An older
// report is removed first, so that a failed measurement leaves none.
bool WriteSourceReport(const std::string& source, const ProgramPlaces& places);

// Measures job.sourcePath() and puts the totals line of the report into
// state.source.sizeText (empty when the report names neither the grand total
// nor the folder). False when no report could be read.
bool MeasureSource(const PackagingJob& job, JobState& state, const ProgramPlaces& places);

// Reads the report back into state.source.sizeText: the grand total, else
// the folder's total, else empty. False when the report is missing or ends
// right after the line that names the total.
bool ReadSourceReport(const PackagingJob& job, JobState& state, const ProgramPlaces& places);

// The byte count at the start of the size label: the text up to the first
// space without its ","; 0 when it starts with no number.
float ByteCountOf(const std::string& sizeText);

// Megabytes of 1,000,000 bytes; 0 at 1,000,000 bytes or less.
float SourceSizeMBOf(float byteCount);

// Measures a source that came from a script: sets the size label and
// SourceSizeMB, drops the source when the report names nothing, "Error"
// when the measurement failed. Gives the volume estimate of the measured
// source at the job's volume size, empty when the measurement failed.
std::string RemeasureSource(PackagingJob& job, JobState& state, const ProgramPlaces& places);

// The steps of RemeasureSource after the report was written; false when
// the report could not be read.
bool TakeRemeasuredReport(PackagingJob& job, JobState& state, const ProgramPlaces& places);

// What the window does while a folder is measured.
class MeasureView {
public:
    virtual ~MeasureView() = default;
    // Shows state.source.sizeText, disables the browse button and the list
    // bar, shows the hourglass and paints once.
    virtual void beginMeasuring() = 0;
    // Normal pointer, browse button and list bar enabled again.
    virtual void endMeasuring() = 0;
};

// What the window applies after a measurement; the size label is
// state.source.sizeText.
struct MeasureFinish {
    std::optional<Message> warning; // too little room on the work drive
    std::string estimate;           // the volume estimate of the measured source
};

// Takes the byte count back out of the size label, sets SourceSizeMB and
// SavedSourcePath, checks the work drive and estimates the volumes.
MeasureFinish FinishMeasurement(const PackagingJob& job, JobState& state, DriveInfo& drives);

// Empties everything that only serves the zips (image made into volumes
// only).
void EmptyZipOnlyFields(PackagingJob& job);

struct SourceChoice {
    Outcome outcome;                        // a warning or the error to show
    std::optional<std::string> estimate;    // the volume estimate, when it changes ("" empties)
    std::optional<bool> zipControlsEnabled; // the controls that only serve the zips
};

// The source's browse button, in folder or image mode.
SourceChoice ChooseSource(PackagingJob& job, JobState& state, const ProgramPlaces& places, Dialogs& dialogs,
                          DriveInfo& drives, MeasureView& view);

struct IsoSwitch {
    int volumeSize = 3;                     // set after the volume estimate was emptied
    std::optional<bool> zipControlsEnabled; // enabled again when cleared
};

// The change of the image box: drops the source and its size (the volume
// estimate is emptied by the window).
IsoSwitch SwitchIsoMode(PackagingJob& job, JobState& state);

} // namespace zarvo
