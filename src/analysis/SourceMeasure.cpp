/*
 * Lets the user choose a folder or a CD image, measures it and derives the size in megabytes, the
 * space warning and the volume estimate. The size label is the link between the steps: measuring
 * writes its text, and the byte count is then parsed back out of it. A folder's figures travel
 * through the size report on disk, while an image's length goes straight into the label. Both ways
 * end in FinishMeasurement, unless the choice is cancelled or the measurement fails.
 */
#include "analysis/SourceMeasure.h"

#include <system_error>

#include "analysis/DriveSpace.h"
#include "analysis/SizeReport.h"
#include "analysis/SourceTreeSize.h"
#include "analysis/VolumeEstimate.h"
#include "job/BrowseStart.h"
#include "job/Notation.h"
#include "platform/ProcessRunner.h"

namespace zarvo {

namespace {

Message zipsQuestion()
{
    const std::string br = kLineBreak;
    return Message{"Save as Zip's or Rar's/Ace's",
                   "Save as Zip's?" + br + br + "Choosing Yes, puts the Rar's/Ace's into Zip's" + br + br +
                       "Choosing No, just makes Rar's/Ace's",
                   Icon::Question, Buttons::YesNo};
}

// Takes the half-filled choice by value and returns it, so a zipControlsEnabled set earlier by the
// caller survives.
SourceChoice finish(const PackagingJob& job, JobState& state, DriveInfo& drives, SourceChoice choice)
{
    MeasureFinish finished = FinishMeasurement(job, state, drives);
    choice.outcome.message = std::move(finished.warning);
    choice.estimate = std::move(finished.estimate);
    return choice;
}

SourceChoice chooseImage(PackagingJob& job, JobState& state, Dialogs& dialogs, DriveInfo& drives)
{
    SourceChoice choice;
    const FileDialogRequest request{
        .fileName = "*.iso",
        .filter = "ISO files (*.iso)|*.iso",
        .title = "CD image file",
        .initDir = BrowseStartFolder(job.sourcePath(), "", job.resolveFrom()).string(),
    };
    const auto file = dialogs.showOpen(request);
    if (!file || file->empty())
        return choice;
    job.setSourcePath(*file);

    std::error_code ec;
    const auto length = std::filesystem::file_size(*file, ec);
    if (ec)
        return choice; // an unreadable image ends the choice silently
    // The number has to come first, because ByteCountOf reads up to the first space: "1,440,000
    // Total bytes" becomes 1.44 MB.
    state.source.sizeText = thousands(length) + " Total bytes";

    // Any answer other than Yes counts as No, and the zip-only fields are then emptied.
    job.setWrapInZips(dialogs.message(zipsQuestion()) == Button::Yes);
    if (!job.wrapInZips())
        EmptyZipOnlyFields(job);
    choice.zipControlsEnabled = job.wrapInZips();
    return finish(job, state, drives, std::move(choice));
}

SourceChoice chooseFolder(PackagingJob& job, JobState& state, const ProgramPlaces& places, Dialogs& dialogs,
                          DriveInfo& drives, MeasureView& view)
{
    SourceChoice choice;
    // Set before the dialog opens, so its status line shows the highlighted path without testing
    // the drive's free space.
    state.session.skipDriveCheck = true;
    const auto folder = dialogs.browseFolder(FolderRequest(
        "Source directory", BrowseStartFolder(job.sourcePath(), "", job.resolveFrom()).string(), state, drives));
    if (!folder)
        return choice;
    job.setSourcePath(*folder);
    job.setSkipList("");
    if (job.sourcePath().empty())
        return choice;

    // Must be in place before beginMeasuring, which shows this text.
    state.source.sizeText = kCalculatingText;
    view.beginMeasuring();
    const bool measured = MeasureSource(job, state, places);
    // Called before the result is looked at, so the window is usable again after a failure too.
    view.endMeasuring();
    if (!measured) {
        state.source.sizeText = kMeasureErrorText;
        // FinishMeasurement is not reached on this way, so the saved path is set here; the empty
        // estimate below clears the one on display.
        state.session.savedSourcePath = job.sourcePath();
        choice.outcome.message = errorMessage("Error calculating source bytes");
        choice.estimate = "";
        return choice;
    }
    return finish(job, state, drives, std::move(choice));
}

} // namespace

std::optional<TreeTotals> MeasureSourceInMemory(const std::string& source)
{
    std::error_code ec;
    const auto status = std::filesystem::status(source, ec);
    // Everything that is not a regular file, a path whose status cannot be read included, goes on
    // to MeasureTree.
    if (!ec && std::filesystem::is_regular_file(status)) {
        const auto length = std::filesystem::file_size(source, ec);
        if (ec)
            return std::nullopt;
        TreeTotals totals;
        totals.bytes = length;
        totals.files = 1;
        // With one file the total and the longest name are the same: "/a/disc.iso" gives 8 for
        // both.
        totals.nameBytes = totals.longestName = std::filesystem::path(source).filename().string().size();
        return totals;
    }
    return MeasureTree(source);
}

bool WriteSourceReport(const std::string& source, const ProgramPlaces& places)
{
    std::error_code ec;
    // Done even for an empty source, so no earlier report can be read as the result of this call.
    // A report that does not exist is no failure, hence the ignored error code.
    std::filesystem::remove(places.sizeReport(), ec);
    if (source.empty())
        return false;
    const auto totals = MeasureSourceInMemory(source);
    return totals && WriteSizeReport(places.sizeReport(), source, *totals);
}

bool MeasureSource(const PackagingJob& job, JobState& state, const ProgramPlaces& places)
{
    // Reads only after a successful write. Both sides build the folder name the same way, since
    // the report is searched for it when the grand total is not found.
    return WriteSourceReport(GetShortFileName(job.resolved(job.sourcePath())), places) &&
           ReadSourceReport(job, state, places);
}

bool ReadSourceReport(const PackagingJob& job, JobState& state, const ProgramPlaces& places)
{
    const ReportReading reading = ReadSizeReport(places.sizeReport(), GetShortFileName(job.resolved(job.sourcePath())));
    switch (reading.status) {
    case ReportReading::Status::Found:
        state.source.sizeText = reading.text;
        return true;
    case ReportReading::Status::NotFound:
        // Still counts as read: the empty text is what TakeRemeasuredReport takes as the sign to
        // drop the source.
        state.source.sizeText.clear();
        return true;
    case ReportReading::Status::Missing:
    case ReportReading::Status::Broken:
        break;
    }
    return false;
}

float ByteCountOf(const std::string& sizeText)
{
    std::string digits;
    // "1,234,567 bytes in 12 files" leaves "1234567". Without a space the whole text is taken.
    for (char c : sizeText.substr(0, sizeText.find(' ')))
        if (c != ',')
            digits += c;
    return static_cast<float>(leadingNumber(digits));
}

float SourceSizeMBOf(float byteCount)
{
    // Exactly 1,000,000 bytes still gives 0, while 1,500,000 gives 1.5.
    return byteCount > 1000000.0f ? byteCount / 1000000.0f : 0.0f;
}

std::string RemeasureSource(PackagingJob& job, JobState& state, const ProgramPlaces& places)
{
    // Written and read in two separate steps, so that a caller who wrote the report by other means
    // can go on with TakeRemeasuredReport alone.
    if (!WriteSourceReport(GetShortFileName(job.resolved(job.sourcePath())), places)) {
        state.source.sizeText = kMeasureErrorText;
        return {};
    }
    if (!TakeRemeasuredReport(job, state, places))
        return {};
    return EstimateText(job.volumeSize(), state.source.sizeMB);
}

bool TakeRemeasuredReport(PackagingJob& job, JobState& state, const ProgramPlaces& places)
{
    if (!ReadSourceReport(job, state, places)) {
        state.source.sizeText = kMeasureErrorText;
        return false;
    }
    // An empty label parses to 0, so a dropped source also leaves a size of 0. That case still
    // returns true, and RemeasureSource then estimates for 0 MB.
    state.source.sizeMB = SourceSizeMBOf(ByteCountOf(state.source.sizeText));
    if (state.source.sizeText.empty())
        job.setSourcePath("");
    return true;
}

MeasureFinish FinishMeasurement(const PackagingJob& job, JobState& state, DriveInfo& drives)
{
    MeasureFinish finished;
    // The size comes first, as both the space check and the estimate below use it.
    state.source.sizeMB = SourceSizeMBOf(ByteCountOf(state.source.sizeText));
    state.session.savedSourcePath = job.sourcePath();
    finished.warning = CheckWorkDriveSpace(job.workDrive(), state.source.sizeMB, drives);
    finished.estimate = EstimateText(job.volumeSize(), state.source.sizeMB);
    return finished;
}

void EmptyZipOnlyFields(PackagingJob& job)
{
    job.setDizPath("");
    job.setNfoPath("");
    job.setExtraPath("");
    job.setZipFolder("");
    job.setDizAutoNumber(false);
    job.setSkipList("");
    job.setExtraFirstZipOnly(0);
}

SourceChoice ChooseSource(PackagingJob& job, JobState& state, const ProgramPlaces& places, Dialogs& dialogs,
                          DriveInfo& drives, MeasureView& view)
{
    // Cleared for both modes; chooseFolder turns it on again for its own dialog.
    state.session.skipDriveCheck = false;
    if (!job.sourceIsIso()) {
        // A folder source is wrapped in zips without a question, and this holds even when the
        // dialog is then cancelled.
        job.setWrapInZips(true);
        return chooseFolder(job, state, places, dialogs, drives, view);
    }
    return chooseImage(job, state, dialogs, drives);
}

IsoSwitch SwitchIsoMode(PackagingJob& job, JobState& state)
{
    IsoSwitch change;
    job.setSourcePath("");
    state.source.sizeText.clear();
    state.source.sizeMB = 0.0f;
    // In image mode zipControlsEnabled stays unset, because the answer in chooseImage settles it
    // later. Back in folder mode zips are on again, and so are their controls.
    if (job.sourceIsIso()) {
        change.volumeSize = kImageMinVolumeSize;
    } else {
        job.setWrapInZips(true);
        change.volumeSize = 3;
        change.zipControlsEnabled = true;
    }
    return change;
}

} // namespace zarvo
