// The File menu: saving and opening scripts (the script dialogs, reading and
// checking a script, the caption that names it), the preview of the release,
// the finish of a stopped run's release, the zip comment and the checksum
// file on and off, and Exit.

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "analysis/DriveSpace.h"
#include "extras/SettingsFile.h"
#include "job/ScriptFile.h"
#include "job/ScriptLocation.h"
#include "platform/StdClock.h"
#include "run/CheckLoadedJob.h"
#include "run/FinishRelease.h"
#include "shell/FinishReleaseDialog.h"
#include "shell/MainWindow.h"
#include "shell/ReleasePreviewDialog.h"
#include "shell/pages/SourcePage.h"
#include "shell/pages/ZipPage.h"

namespace zarvo {

namespace {

FileDialogRequest scriptDialog(const std::filesystem::path& startFolder, const char* title)
{
    FileDialogRequest r;
    r.fileName = "*.rip";
    r.flags = 4;
    r.filter = "Script (*.rip)|*.rip|";
    r.title = title;
    r.initDir = startFolder.string();
    return r;
}

// The text after the last "/"; nothing when there is none.
std::string fileNameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(slash + 1);
}

} // namespace

Outcome MainWindow::checkLoadedJob()
{
    // A window made for a test may have no launcher: the numbering test
    // then opens nothing.
    NoLauncher none("this window has no launcher");
    return CheckLoadedJob(job_, state_, places_, ports_.launcher ? *ports_.launcher : none);
}

void MainWindow::connectFileMenu()
{
    // The check mark follows the state, also when the start-up set it
    // after the window was built.
    zipCommentAction->setChecked(state_.settings.zipCommentOn);
    checksumFileAction->setChecked(state_.settings.checksumFileOn);
    connect(fileMenu, &QMenu::aboutToShow, this, [this] {
        zipCommentAction->setChecked(state_.settings.zipCommentOn);
        checksumFileAction->setChecked(state_.settings.checksumFileOn);
    });
    connect(previewReleaseAction, &QAction::triggered, this, &MainWindow::previewRelease);
    connect(finishReleaseAction, &QAction::triggered, this, &MainWindow::chooseReleaseToFinish);
    connect(zipCommentAction, &QAction::triggered, this, &MainWindow::toggleZipComment);
    connect(checksumFileAction, &QAction::triggered, this, &MainWindow::toggleChecksumFile);
    connect(exitAction, &QAction::triggered, this, &MainWindow::exitProgram);
    connect(saveScriptAction, &QAction::triggered, this, &MainWindow::saveScript);
    connect(openScriptAction, &QAction::triggered, this, &MainWindow::chooseAndOpenScript);
    connectRecentScripts();
}

// One preview beside the window, planned anew each time it is asked for.
void MainWindow::previewRelease()
{
    if (!previewDialog)
        previewDialog = new ReleasePreviewDialog(*this, this);
    previewDialog->show();
    previewDialog->raise();
    previewDialog->activateWindow();
    previewDialog->refresh();
}

// The list is made anew each time; the finish starts once the dialog has
// closed.
void MainWindow::chooseReleaseToFinish()
{
    if (runGoingOn())
        return;
    if (!finishDialog) {
        finishDialog = new FinishReleaseDialog(this);
        finishDialog->setWindowModality(Qt::WindowModal);
        connect(finishDialog, &QDialog::accepted, this, [this] {
            if (const auto folder = finishDialog->chosenFolder())
                startFinish(*folder);
        });
    }
    finishDialog->showReleases(FinishableReleases(job_.workDrive()), job_.workDrive());
    finishDialog->open();
}

// Each zip of a run carries the comment chosen when the run started.
void MainWindow::toggleZipComment()
{
    if (runGoingOn()) {
        zipCommentAction->setChecked(state_.settings.zipCommentOn);
        return;
    }
    const Outcome outcome = ZipCommentClick(places_, state_, *ports_.dialogs);
    zipCommentAction->setChecked(state_.settings.zipCommentOn);
    applyOutcome(outcome);
}

// A run writes the checksum file it started with, or none.
void MainWindow::toggleChecksumFile()
{
    if (!runGoingOn())
        ChecksumFileClick(places_, state_);
    checksumFileAction->setChecked(state_.settings.checksumFileOn);
}

// The zip being written is told to stop before the window closes.
void MainWindow::exitProgram()
{
    if (!settleEdits())
        return;
    editsSettled_ = true;
    if (ports_.zipWriter)
        ports_.zipWriter->requestAbort();
    QApplication::processEvents();
    close();
}

void MainWindow::showScriptCaption()
{
    captionScript_ = fileNameOf(state_.session.scriptPath);
    showTitle();
}

void MainWindow::saveScript()
{
    // A failed write is silent and leaves the caption as it was.
    if (const auto path = chooseScriptToSave())
        writeScriptTo(*path);
}

std::optional<std::string> MainWindow::chooseScriptToSave()
{
    if (!ports_.dialogs)
        return std::nullopt;
    FileDialogRequest request = scriptDialog(ScriptDialogFolder(lastScriptFolder_, places_), "Save script");
    // Saving again under the same name is one Enter away.
    if (const std::string current = fileNameOf(state_.session.scriptPath); !current.empty())
        request.fileName = current;
    const auto chosen = ports_.dialogs->showSave(request);
    if (!chosen || chosen->empty())
        return std::nullopt;
    state_.session.scriptPath = WithScriptExtension(*chosen);
    return state_.session.scriptPath;
}

bool MainWindow::writeScriptTo(const std::string& path)
{
    StdClock systemClock;
    Clock& clock = ports_.clock ? *ports_.clock : systemClock;
    // During a run the job is the one it started with (the source panel
    // shows the quoted path meanwhile). The fields take the rewritten
    // paths only once the script is written.
    PackagingJob written = jobOfRun();
    const std::filesystem::path folder = ScriptPathsFolder(path, places_.startFolder);
    const JobPathTexts texts = RebasedPathTexts(PathTextsOf(written), written.resolveFrom(), folder);
    SetPathTexts(written, texts);
    if (!WriteScript(written, path, clock))
        return false;
    takeSavedPaths(texts, folder);
    noteScriptFolder(path);
    showScriptCaption();
    noteSavedJob(path);
    noteRecentScript(path, places_.startFolder);
    return true;
}

// The fields take the paths as the saved script holds them, which name
// the same files from its folder.
void MainWindow::takeSavedPaths(const JobPathTexts& texts, const std::filesystem::path& folder)
{
    const bool running = runGoingOn();
    const std::string shownSource = sourcePanelText();
    job_.setResolveFrom(folder);
    SetPathTexts(job_, texts);
    if (running) {
        setSourcePanelText(shownSource);
        state_.session.savedSourcePath = texts.source;
    }
}

void MainWindow::noteScriptFolder(const std::string& scriptPath)
{
    lastScriptFolder_ = FolderOfScript(scriptPath, places_.startFolder);
}

// A run reads the job until its last zip: a script opened meanwhile would
// send the rest of the release elsewhere under another name.
bool MainWindow::leaveJobForScript()
{
    if (runGoingOn() || !settleEdits())
        return false;
    clearBeforeOpen();
    return true;
}

void MainWindow::chooseAndOpenScript()
{
    if (!leaveJobForScript() || !ports_.dialogs)
        return;
    const auto chosen =
        ports_.dialogs->showOpen(scriptDialog(ScriptDialogFolder(lastScriptFolder_, places_), "Open script"));
    if (!chosen || chosen->empty())
        return;
    openScript(*chosen, places_.startFolder);
}

// These stand even when no script is chosen in the end.
void MainWindow::clearBeforeOpen()
{
    state_.session.jobComplete = false;
    job_.setSkipList("");
    job_.setSourceIsIso(false);
}

void MainWindow::openScript(const std::string& path, const std::filesystem::path& startFolder)
{
    state_.session.scriptPath = path;
    noteScriptFolder(path);
    loadScript(startFolder);
    zipPage->showZipFolderSpace();
    showScriptCaption();
}

// A later start handed its script over: the window comes up and opens it
// as if it had been chosen in the Open script dialog. A relative script
// path means what it means where that start was made; a hand-over without
// that folder (an older copy's) takes it from this window's start folder.
void MainWindow::openScriptFromAnotherStart(const HandOver& handOver)
{
    bringToFront();
    if (!settleEdits())
        return;
    clearBeforeOpen();
    const std::filesystem::path from = handOver.startFolder;
    openScript(handOver.scriptPath, from.is_absolute() ? from : places_.startFolder);
}

// Read, check and measure, each whatever the one before gave.
void MainWindow::loadScript(const std::filesystem::path& startFolder)
{
    const ScriptReadResult read = ReadScript(job_, state_, startFolder);
    applyOutcome(read.outcome);
    applyOutcome(checkLoadedJob());
    sourcePage->remeasureSource();
    noteLoadedScript(read.ok);
    if (read.ok)
        noteRecentScript(state_.session.scriptPath, startFolder);
}

} // namespace zarvo
