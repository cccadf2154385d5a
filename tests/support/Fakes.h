#pragma once
// Port implementations for tests: scripted dialogs, recording sound and
// launcher, drive figures set by the test, a recording run view.

#include <deque>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "platform/DriveInfo.h"
#include "platform/Launcher.h"
#include "platform/Notifier.h"
#include "platform/Sound.h"
#include "run/RunView.h"

namespace zarvo {

// Answers dialogs in the order the test queued them. A dialog with no
// queued answer fails the test and is cancelled.
class ScriptedDialogs : public Dialogs {
public:
    struct FolderAnswer {
        std::optional<std::string> folder;    // nothing: Cancel
        std::vector<std::string> highlighted; // paths highlighted before closing
    };

    void answerFile(std::optional<std::string> path) { files_.push_back(std::move(path)); }
    void answerFolder(std::optional<std::string> folder, std::vector<std::string> highlighted = {})
    {
        folders_.push_back({std::move(folder), std::move(highlighted)});
    }
    void answerMessage(Button b) { buttons_.push_back(b); }
    // Called while a message box is open, before its answer.
    std::function<void(const Message&)> whileShown;

    std::optional<std::string> showOpen(const FileDialogRequest& r) override;
    std::optional<std::string> showSave(const FileDialogRequest& r) override;
    std::optional<std::string> browseFolder(const FolderDialogRequest& r) override;
    Button message(const Message& m) override;

    std::vector<FileDialogRequest> fileRequests;
    std::vector<FolderDialogRequest> folderRequests;
    // The status line after each highlight of each folder dialog.
    std::vector<std::string> statusLines;
    std::vector<Message> messages;

private:
    std::optional<std::string> nextFile();
    std::deque<std::optional<std::string>> files_;
    std::deque<FolderAnswer> folders_;
    std::deque<Button> buttons_;
};

// Checks every field of a file dialog request against the expected one.
void ExpectFileRequest(const FileDialogRequest& actual, const FileDialogRequest& expected);

class RecordingNotifier : public Notifier {
public:
    void notify(const std::string& summary) override { sent.push_back(summary); }
    std::vector<std::string> sent;
};

class RecordingSound : public Sound {
public:
    void play(const std::string& path, bool waitToEnd) override { played.push_back({path, waitToEnd}); }
    struct Play {
        std::string path;
        bool waited;
    };
    std::vector<Play> played;
};

// Records what it was asked to open; each request fails with `problem`
// when one is set.
class RecordingLauncher : public Launcher {
public:
    LaunchResult openInEditor(const std::string& path) override
    {
        editor.push_back(path);
        return {problem};
    }
    LaunchResult openHelp(const std::string& file, const std::string& anchor) override
    {
        help.push_back(file + (anchor.empty() ? "" : "#" + anchor));
        return {problem};
    }
    LaunchResult openUrl(const std::string& url) override
    {
        urls.push_back(url);
        return {problem};
    }
    LaunchResult openFolder(const std::string& folder) override
    {
        folders.push_back(folder);
        return {problem};
    }
    std::vector<std::string> editor, help, urls, folders;
    std::string problem;
};

// Free space per path prefix; the longest matching prefix wins.
class FixedDriveInfo : public DriveInfo {
public:
    void setFree(const std::string& prefix, uint64_t bytes) { free_[prefix] = bytes; }
    uint64_t freeBytes(const std::string& path) override;
    std::vector<std::string> drives() override { return driveList; }
    std::vector<std::string> driveList;

private:
    std::map<std::string, uint64_t> free_;
};

class FixedClock : public Clock {
public:
    explicit FixedClock(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    std::tm now() override { return tm_; }
    // Stands still until a test moves it on.
    std::chrono::steady_clock::time_point steadyNow() override { return steady_; }
    void advance(std::chrono::steady_clock::duration by) { steady_ += by; }

private:
    std::tm tm_{};
    std::chrono::steady_clock::time_point steady_{};
};

class RecordingRunView : public RunView {
public:
    void showProgressPage() override
    {
        progressVisible = true;
        ++progressShown;
    }
    bool progressPageVisible() const override { return progressVisible; }
    void minimizeWindow() override { minimized = true; }
    void restoreWindow() override
    {
        minimized = false;
        ++restored;
    }
    void setTitleCount(const std::string& t) override
    {
        titleCount = t;
        titleCounts.push_back(t);
    }
    std::string sourcePanelText() const override { return sourcePanel; }
    void setSourcePanelText(const std::string& t) override { sourcePanel = t; }
    void setListBarEnabled(bool e) override { listBarEnabled = e; }
    void setBusyPointer(bool b) override { busy = b; }
    void setFileLabel(const std::string& t) override { fileLabel = t; }
    void setHintLine(const std::string& t) override { hintLine = t; }
    void showWarning(const std::string& line) override { warnings.push_back(line); }
    void setZipNameLabel(const std::string& t) override { zipNameLabel = t; }
    void setZipCountLabel(const std::string& t) override { zipCountLabel = t; }
    int progressValue() const override { return progress; }
    void setProgressValue(int v) override
    {
        progress = v;
        ++progressSets;
    }
    void setVolumesWritten(int written, int estimate, int volumeSize) override
    {
        volumesWritten.push_back({written, estimate, volumeSize});
    }
    void setZipsNamed(int named) override { zipsNamed.push_back(named); }
    void setArchivedBytes(uint64_t written, uint64_t source) override { archivedBytes.push_back({written, source}); }
    void setZippedBytes(uint64_t named, uint64_t volumes) override { zippedBytes.push_back({named, volumes}); }
    void showRunEnd(const RunEnd& end) override { runEnds.push_back(end); }
    void processEvents() override
    {
        if (onProcessEvents)
            onProcessEvents();
    }

    bool progressVisible = false;
    int progressShown = 0;
    bool minimized = false;
    int restored = 0;
    std::string sourcePanel;
    bool listBarEnabled = true;
    bool busy = false;
    std::string fileLabel, hintLine, zipNameLabel, zipCountLabel, titleCount;
    std::vector<std::string> warnings; // showWarning, in order
    std::vector<std::string> titleCounts;
    int progress = 0;
    int progressSets = 0;
    // (done, of) for the share, in order
    std::vector<std::pair<uint64_t, uint64_t>> archivedBytes, zippedBytes;
    std::vector<RunEnd> runEnds;
    struct VolumesWritten {
        int written, estimate, volumeSize;
        bool operator==(const VolumesWritten&) const = default;
    };
    std::vector<VolumesWritten> volumesWritten; // setVolumesWritten, in order
    std::vector<int> zipsNamed;                 // setZipsNamed, in order
    std::function<void()> onProcessEvents;
};

} // namespace zarvo
