// Start-up of the main window: refusal of a root folder, hand-over to a
// running copy, placement, banner, work drive, tooltips, compression, zip
// comment, and the command line with its script.

#include <QAction>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

#include "analysis/DriveSpace.h"
#include "extras/SettingsFile.h"
#include "job/CommandLine.h"
#include "job/ScriptFile.h"
#include "platform/SingleInstance.h"
#include "run/RunEndings.h"
#include "shell/Form1.h"
#include "shell/Form3.h"
#include "shell/Marquee.h"
#include "shell/Twips.h"

namespace zarvo {

namespace {

inline const char* const kRootFolderRefusal = "Zarvo32 can not be run from\r\na root directory, please reinstall.";
constexpr int kBelowCentreTwips = 1300;
constexpr int kNormalCompression = 3;

} // namespace

void Form1::startUp(const std::string& commandLine)
{
    HideAllPages();
    showPage(Page::Source);
    if (refuseRootFolder() || handOverToRunningCopy())
        return;
    placeWindow();
    control<Marquee>("PVMarquee1")->setText(QString::fromStdString("Zarvo32 " + ProgramVersion() + "   <IMG 1>"));
    showWorkDrive();
    control<QLabel>("Label9")->setToolTip("Total source size");
    control<QLabel>("Label13")->setToolTip("Drive free space");
    job_.setCompression(kNormalCompression);
    SetZipCommentOnAtStart(state_);
    action("zheader")->setChecked(state_.zipCommentOn);
    startWithCommandLine(commandLine);
    if (ended_)
        return;
    show();
    repaint();
}

bool Form1::refuseRootFolder()
{
    const std::string folder = places_.programDir.string();
    programInRoot_ = !folder.empty() && folder.back() == '/';
    if (!programInRoot_)
        return false;
    if (ports_.dialogs)
        ports_.dialogs->message(errorMessage(kRootFolderRefusal, Icon::Stop));
    close();
    return true;
}

// The running copy comes to the front restored; this one ends without
// touching the work files they share.
bool Form1::handOverToRunningCopy()
{
    anotherInstance_ = instance_ && instance_->anotherWasRunning();
    if (!anotherInstance_)
        return false;
    setWindowTitle("... duplicate instance.");
    instance_->askRunningCopyToRaise();
    close();
    return true;
}

void Form1::placeWindow()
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

void Form1::showWorkDrive()
{
    job_.setWorkDrive(places_.homeDir.string());
    const uint64_t free = ports_.drives ? ports_.drives->freeBytes(job_.workDrive()) : 0;
    control<QLabel>("Label13")->setText(QString::fromStdString(ShowWorkDriveSpace(free)));
}

void Form1::startWithCommandLine(const std::string& commandLine)
{
    const CommandLine parsed = ParseCommandLine(commandLine);
    state_.launchMode = parsed.mode;
    state_.scriptPath = parsed.scriptPath;
    if (commandLine.empty())
        return;
    const bool unattended = isUnattended(state_.launchMode);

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
    if (unattended && !state_.jobComplete) {
        endProgramNow(kExitJobIncomplete, check.reason.empty() ? "the job is incomplete" : check.reason);
        return;
    }
    showZipFolderSpace();
    remeasureSource();
    if (unattended)
        startRun();
}

} // namespace zarvo
