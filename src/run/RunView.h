#pragma once
// What a run needs from the window: the progress page and its labels, the
// window state, the list bar and the pointer. The window implements it;
// tests use a recording one.

#include <cstdint>
#include <string>

namespace zarvo {

// How a run ended, for the page: the folder that holds what it made (the
// zips, the volumes of a volumes-only release, the volumes a failed run
// left), empty when there is none; what a desktop notification says of
// it, empty for none (an abort). A failed or aborted run's folder that
// holds the record of its set can be finished or its volumes deleted.
struct RunEnd {
    bool complete = false;
    std::string folder;
    std::string notice;
    bool finishable = false;
    int volumesLeft = 0;

    bool operator==(const RunEnd&) const = default;
};

class RunView {
public:
    virtual ~RunView() = default;

    // HideAllPages, the progress page at its place, title " Zarvo!".
    virtual void showProgressPage() = 0;
    virtual bool progressPageVisible() const = 0;

    virtual void minimizeWindow() = 0;
    // Back to its normal size, raised and handed to the user.
    virtual void restoreWindow() = 0;
    // The window title shows the caption followed by " - " and the count
    // (the task bar tells it while the window is minimised); empty gives
    // the caption back.
    virtual void setTitleCount(const std::string& count) = 0;

    // The source panel's text (the run shows the quoted path for RAR).
    virtual std::string sourcePanelText() const = 0;
    virtual void setSourcePanelText(const std::string& text) = 0;

    virtual void setListBarEnabled(bool enabled) = 0;
    virtual void setBusyPointer(bool busy) = 0;

    virtual void setFileLabel(const std::string& text) = 0; // the file being added
    // Lines of their own under the file label ('\n' between them) that say
    // why a run ended as it did (the archiver's error, a zip that cannot be
    // written), where the volumes left are, or what the user can do about it
    // (the archiver that was not found); empty hides them. The window wraps
    // them between words and keeps a path whole.
    virtual void setHintLine(const std::string& text) = 0;
    // A line that does not stop the run (a zip folder others can write
    // to): on standard error at once for an unattended run, among the hint
    // lines in the window.
    virtual void showWarning(const std::string& line) = 0;
    virtual void setZipNameLabel(const std::string& text) = 0;  // the zip being made
    virtual void setZipCountLabel(const std::string& text) = 0; // " 2 of 5"
    virtual int progressValue() const = 0;                      // the progress bar
    virtual void setProgressValue(int value) = 0;

    // The run's counts, for a line outside the window (an unattended run
    // on a terminal): the volumes written so far (as the counter counts
    // them) of the estimate, with the job's volume size; the zips that
    // have their final names.
    virtual void setVolumesWritten(int written, int estimate, int volumeSize) = 0;
    virtual void setZipsNamed(int named) = 0;

    // The bytes behind the share done: what the archiver has written of
    // the source; then the volumes in zips named of all volumes.
    virtual void setArchivedBytes(uint64_t written, uint64_t source) = 0;
    virtual void setZippedBytes(uint64_t named, uint64_t volumes) = 0;

    // The run has ended: the page names the folder with a button that
    // opens it, Abort is off until the next run.
    virtual void showRunEnd(const RunEnd& end) = 0;

    // Handles pending window events once.
    virtual void processEvents() = 0;
};

} // namespace zarvo
