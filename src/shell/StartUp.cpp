// Start-up of the main window: refusal of a root folder, hand-over to a
// running copy, placement, banner, work drive, tooltips, compression, zip
// comment, and the command line with its script.

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

#include <filesystem>

#include "analysis/DriveSpace.h"
#include "extras/SettingsFile.h"
#include "job/CommandLine.h"
#include "job/ScriptFile.h"
#include "job/SecondStart.h"
#include "platform/SingleInstance.h"
#include "run/RunEndings.h"
#include "shell/ListBar.h"
#include "shell/MainWindow.h"
#include "shell/SplashWindow.h"
#include "shell/Twips.h"
#include "shell/pages/AboutPage.h"
#include "shell/pages/SourcePage.h"
#include "shell/pages/ZipPage.h"

namespace zarvo {

namespace {

inline const char* const kRootFolderRefusal = "Zarvo32 can not be run from\r\na root directory, please reinstall.";
constexpr int kBelowCentreTwips = 1300;
constexpr int kNormalCompression = 3;

} // namespace

void MainWindow::startUp(const std::string& commandLine, std::optional<Archiver> archiver)
{
    startingUp_ = true;
    startUpSteps(commandLine, archiver);
    startingUp_ = false;
}

void MainWindow::startUpToFinish(const std::filesystem::path& workFolder)
{
    startingUp_ = true;
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(workFolder, ec);
    startUpSteps({}, std::nullopt, ec ? workFolder : absolute);
    startingUp_ = false;
}

void MainWindow::startUpSteps(const std::string& commandLine, std::optional<Archiver> archiver,
                              const std::filesystem::path& finishFolder)
{
    HideAllPages();
    showPage(Page::Source);
    // A finish is unattended, as a run of "!".
    const CommandLine parsed =
        finishFolder.empty() ? ParseCommandLine(commandLine) : CommandLine{LaunchMode::Unattended, {}};
    if (refuseRootFolder(parsed) || handOverToRunningCopy(parsed))
        return;
    // A signal of the start ends it as the command line would have been run.
    state_.session.launchMode = parsed.mode;
    if (endIfStopped())
        return;
    placeWindow();
    aboutPage->setBannerText(QString::fromStdString("Zarvo32 " + ProgramVersion() + "   <IMG 1>"));
    showWorkDrive();
    sourcePage->setLabelTooltips();
    job_.setCompression(kNormalCompression);
    if (archiver)
        job_.setArchiver(*archiver);
    SetZipCommentOnAtStart(state_);
    zipCommentAction->setChecked(state_.settings.zipCommentOn);
    checksumFileAction->setChecked(state_.settings.checksumFileOn);
    if (finishFolder.empty())
        startWithCommandLine(commandLine);
    else
        startFinishOfCommandLine(finishFolder);
    if (ended_ || endIfStopped())
        return;
    show();
    repaint();
    startedUp_ = true;
}

void MainWindow::startFinishOfCommandLine(const std::filesystem::path& workFolder)
{
    if (closeSplash_)
        closeSplash_();
    show();
    repaint();
    if (!endIfStopped())
        startFinish(workFolder);
}

// Unattended, nobody would answer the box: its text ends the program.
bool MainWindow::refuseRootFolder(const CommandLine& commandLine)
{
    const std::string folder = places_.programDir.string();
    programInRoot_ = !folder.empty() && folder.back() == '/';
    if (!programInRoot_)
        return false;
    const bool unattended = isUnattended(commandLine.mode);
    if (!unattended && ports_.dialogs)
        ports_.dialogs->message(errorMessage(kRootFolderRefusal, Icon::Stop));
    close();
    if (unattended)
        endProgramNow(kExitJobIncomplete, OneLine(kRootFolderRefusal));
    return true;
}

// The open copy brings its window up or opens the script; this one ends
// without touching the work files they share, quietly when the open copy
// did what was asked, else with the reason.
bool MainWindow::handOverToRunningCopy(const CommandLine& commandLine)
{
    anotherInstance_ = instance_ && instance_->anotherWasRunning();
    if (!anotherInstance_)
        return false;
    setWindowTitle("... duplicate instance.");
    std::error_code ec;
    const HandOver handOver = HandOverFor(commandLine, std::filesystem::current_path(ec));
    const SecondStartEnd end = EndOfSecondStart(commandLine, handOver, instance_->ask(handOver), instance_->folder());
    close();
    if (!end.handedOver)
        endProgramNow(kExitAnotherCopy, end.reason);
    return true;
}

void MainWindow::setSingleInstance(SingleInstance* instance)
{
    instance_ = instance;
    if (!instance)
        return;
    // The instance may outlive the window.
    QPointer<MainWindow> self(this);
    instance->setActivity([self] { return self ? self->activity() : CopyActivity::Busy; });
    instance->setRaiseHandler([self] {
        if (self)
            self->bringToFront();
    });
    instance->setOpenHandler([self](const HandOver& handOver) {
        if (self)
            self->openScriptFromAnotherStart(handOver);
    });
}

CopyActivity MainWindow::activity() const
{
    if (isUnattended(state_.session.launchMode))
        return CopyActivity::Unattended;
    if (runGoingOn())
        return CopyActivity::Running;
    // Still starting, measuring (the list bar is off) or waiting in a dialog.
    if (!startedUp_ || ended_ || !listBar->isEnabled() || QApplication::activeModalWidget())
        return CopyActivity::Busy;
    return CopyActivity::Idle;
}

void MainWindow::bringToFront()
{
    showNormal();
    raise();
    activateWindow();
}

void MainWindow::placeWindow()
{
    const QScreen* screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The window takes its designed size before it is placed.
    adjustSize();
    const QRect area = screen->geometry();
    move(area.x() + (area.width() - width()) / 2,
         area.y() + (area.height() - height()) / 2 + twipsToPixels(kBelowCentreTwips));
}

void MainWindow::showWorkDrive()
{
    job_.setWorkDrive(places_.homeDir.string());
    sourcePage->showWorkDriveSpace(ports_.driveInfo ? ports_.driveInfo->freeBytes(job_.workDrive()) : 0);
}

void MainWindow::startWithCommandLine(const std::string& commandLine)
{
    const CommandLine parsed = ParseCommandLine(commandLine);
    state_.session.launchMode = parsed.mode;
    state_.session.scriptPath = parsed.scriptPath;
    if (commandLine.empty())
        return;
    noteScriptFolder(state_.session.scriptPath);
    const bool unattended = isUnattended(state_.session.launchMode);

    if (closeSplash_)
        closeSplash_();
    showScriptCaption();
    show();
    repaint();

    const ScriptReadResult read = ReadScript(job_, state_, places_.startFolder);
    // An unattended run never goes on with half a script.
    if (unattended && !read.ok) {
        endProgramNow(kExitJobIncomplete, read.reason);
        return;
    }
    applyOutcome(read.outcome);
    const Outcome check = checkLoadedJob();
    applyOutcome(check);
    if (unattended && !state_.session.jobComplete) {
        endProgramNow(kExitJobIncomplete, check.reason.empty() ? "the job is incomplete" : check.reason);
        return;
    }
    zipPage->showZipFolderSpace();
    sourcePage->remeasureSource();
    noteLoadedScript(read.ok);
    if (read.ok)
        noteRecentScript(state_.session.scriptPath, places_.startFolder);
    if (unattended && !endIfStopped())
        startRun();
}

} // namespace zarvo
