// The File menu's save and open: the script dialogs, reading and checking a
// script, the caption that names it.

#include <QAction>
#include <QLabel>

#include "analysis/DriveSpace.h"
#include "analysis/SourceMeasure.h"
#include "job/CheckLoadedJob.h"
#include "job/ScriptFile.h"
#include "platform/StdClock.h"
#include "shell/Form1.h"

namespace zarvo {

namespace {

FileDialogRequest scriptDialog(const ProgramPlaces& places, const char* title)
{
    FileDialogRequest r;
    r.fileName = "*.rip";
    r.flags = 4;
    r.filter = "Script (*.rip)|*.rip|";
    r.title = title;
    r.initDir = places.writableDir().string();
    return r;
}

// The text after the last "/"; nothing when there is none.
std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

// Where no launcher is given (a window made for a test), the numbering
// test's result is not opened.
class NoLauncher : public Launcher {
public:
    bool openInEditor(const std::string&) override { return false; }
    bool openHelp(const std::string&, const std::string&) override { return false; }
    bool openUrl(const std::string&) override { return false; }
};

} // namespace

Outcome Form1::checkLoadedJob()
{
    NoLauncher none;
    return CheckLoadedJob(job_, state_, places_, ports_.launcher ? *ports_.launcher : none);
}

void Form1::wireScripts()
{
    connect(action("save"), &QAction::triggered, this, [this] { saveScriptClick(); });
    connect(action("open"), &QAction::triggered, this, [this] { openScriptClick(); });
}

void Form1::showScriptCaption()
{
    setWindowTitle(QString::fromStdString("Zarvo32 - " + fileNameOf(state_.scriptPath)));
}

void Form1::saveScriptClick()
{
    if (!ports_.dialogs)
        return;
    const auto chosen = ports_.dialogs->showSave(scriptDialog(places_, "Save script"));
    if (!chosen || chosen->empty())
        return;
    state_.scriptPath = *chosen;
    StdClock systemClock;
    Clock& clock = ports_.clock ? *ports_.clock : systemClock;
    // A failed write is silent and leaves the caption as it was.
    if (WriteScript(job_, state_.scriptPath, clock))
        showScriptCaption();
}

// A run reads the job until its last zip: a script opened meanwhile would
// send the rest of the release elsewhere under another name.
void Form1::openScriptClick()
{
    if (runGoingOn())
        return;
    clearBeforeOpen();
    if (!ports_.dialogs)
        return;
    const auto chosen = ports_.dialogs->showOpen(scriptDialog(places_, "Open script"));
    if (!chosen || chosen->empty())
        return;
    openScript(*chosen);
}

// These stand even when no script is chosen in the end.
void Form1::clearBeforeOpen()
{
    state_.jobComplete = false;
    job_.setSkipList("");
    job_.setSourceIsIso(false);
}

void Form1::openScript(const std::string& path)
{
    state_.scriptPath = path;
    loadScript();
    showZipFolderSpace();
    showScriptCaption();
}

// A later start handed its script over: the window comes up and opens it
// as if it had been chosen in the Open script dialog.
void Form1::openScriptFromAnotherStart(const std::string& path)
{
    bringToFront();
    clearBeforeOpen();
    openScript(path);
}

// Read, check and measure, each whatever the one before gave.
void Form1::loadScript()
{
    const ScriptReadResult read = ReadScript(job_, state_, places_.startFolder);
    applyOutcome(read.outcome);
    applyOutcome(checkLoadedJob());
    remeasureSource();
}

void Form1::remeasureSource()
{
    whileMeasuring([this] { RemeasureSource(job_, state_, places_); });
    control<QLabel>("Label9")->setText(QString::fromStdString(state_.sourceSizeText));
}

// Without a zip folder there is no drive to tell about: the label stays.
void Form1::showZipFolderSpace()
{
    if (job_.zipFolder().empty() || !ports_.drives)
        return;
    control<QLabel>("Label14")->setText(QString::fromStdString(ShowZipFolderSpace(ports_.drives->freeBytes(job_.zipFolder()))));
}

} // namespace zarvo
