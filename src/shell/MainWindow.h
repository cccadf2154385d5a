#pragma once
// The main window: the list bar, the title panel, the seven pages, the
// menus and the pop-up menu. It holds the job, which each page binds to its
// controls, applies what the logic decided, runs the packaging, and
// starts up and shuts down the program.

#include <QElapsedTimer>
#include <QMainWindow>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "job/RebasedPaths.h"
#include "job/RecentScripts.h"
#include "job/ScriptFields.h"
#include "job/SecondStart.h"
#include "platform/ProgramPlaces.h"
#include "run/RunPace.h"
#include "run/RunProgressLine.h"
#include "run/RunView.h"
#include "shell/ShellPorts.h"
#include "shell/pages/PageHost.h"

class QAction;
class QMenu;

namespace zarvo {

class AboutPage;
class BevelPanel;
class DizPage;
class FinishReleaseDialog;
class ListBar;
class NfoPage;
class ProgressPage;
class ReleasePreviewDialog;
class SingleInstance;
class SkipPage;
class SourcePage;
class ZipPage;
struct PathPanel;
struct RunResources;
struct RunContext;
struct RunPorts;
struct RunResult;
class TerminalStatusLine;

class MainWindow : public QMainWindow, public RunView, public PageHost {
    Q_OBJECT
public:
    MainWindow(const ProgramPlaces& places, ShellPorts ports, QWidget* parent = nullptr);
    ~MainWindow() override;

    // PageHost
    PackagingJob& job() override { return job_; }
    JobState& state() override { return state_; }
    const ProgramPlaces& places() const override { return places_; }
    ShellPorts& ports() override { return ports_; }
    // Carries out what a piece of logic decided.
    void applyOutcome(const Outcome& outcome) override;
    void setBusy(bool busy) override;
    void openUrl(const std::string& url) override;

    // Page operations.
    void HideAllPages();
    void showPage(Page page);
    void ShowAboutPage();
    Page currentPage() const;
    void setTitle(const QString& title);
    QString title() const;

    // Ends the process at once with this status, without closing the
    // window; the work files go as at shut-down, so a failed unattended run
    // leaves only its volumes. The reason (if any) goes to standard error
    // as one line.
    void endProgramNow(int status, const std::string& reason);
    void setEndProgramHook(std::function<void(int, std::string)> hook) { endProgramHook_ = std::move(hook); }

    // Starts a run ("Zarvo!", the pop-up's last item).
    void startRun();
    // Makes the zips of the volumes a stopped run left in the work folder,
    // as that run would have; a folder whose record cannot be read is
    // refused (unattended with status 1 and the reason).
    void startFinish(const std::filesystem::path& workFolder);
    // SIGTERM, SIGINT or SIGHUP arrived: acts as Exit. A run going on stops as
    // after Abort; then the window closes (unattended: the program ends
    // with the failure status). While the window starts up, it ends at the
    // start-up's next step, before any run; once it has closed, the end
    // under way stands.
    void stopBySignal(const std::string& signalName);
    // Hands over the signals caught so far (start-up asks before each step
    // that could begin a run).
    void setStopSignalCheck(std::function<void()> check) { stopSignalCheck_ = std::move(check); }

    // Start-up of the window, with the command line (StartUp.cpp). The copy
    // that found another one running (instance) hands over to it; the copy
    // that listens answers later starts through it. The splash window is
    // closed through closeSplash before a script loads. The archiver given
    // on the command line (if any) is chosen before the script loads.
    void setSingleInstance(SingleInstance* instance);
    void setCloseSplash(std::function<void()> closeSplash) { closeSplash_ = std::move(closeSplash); }
    void startUp(const std::string& commandLine, std::optional<Archiver> archiver = std::nullopt);
    // The start of an unattended finish of a work folder's release.
    void startUpToFinish(const std::filesystem::path& workFolder);
    // The window was closed (or refused to start) and the program ends.
    bool hasEnded() const { return ended_; }
    // What this window is doing, for a later start that asks.
    CopyActivity activity() const;

    // Plays a wave file of the program's folder without waiting.
    void playProgramSound(const char* fileName);

    // RunView
    void showProgressPage() override;
    bool progressPageVisible() const override;
    void minimizeWindow() override;
    void restoreWindow() override;
    void setTitleCount(const std::string& count) override;
    std::string sourcePanelText() const override;
    void setSourcePanelText(const std::string& text) override;
    void setListBarEnabled(bool enabled) override;
    void setBusyPointer(bool busy) override;
    void setFileLabel(const std::string& text) override;
    void setHintLine(const std::string& text) override;
    void showWarning(const std::string& line) override;
    void setZipNameLabel(const std::string& text) override;
    void setZipCountLabel(const std::string& text) override;
    int progressValue() const override;
    void setProgressValue(int value) override;
    void setVolumesWritten(int written, int estimate, int volumeSize) override;
    void setZipsNamed(int named) override;
    void setArchivedBytes(uint64_t written, uint64_t source) override;
    void setZippedBytes(uint64_t named, uint64_t volumes) override;
    void showRunEnd(const RunEnd& end) override;
    void processEvents() override;

signals:
    // The maker's mark and the Help menu's About open the about window with
    // this timer interval.
    void aboutWindowRequested(int timerIntervalMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // A minimise that reaches the window just after it was restored is undone.
    void changeEvent(QEvent* event) override;
    // The shut-down clean-up (ShutDown.cpp).
    void closeEvent(QCloseEvent* event) override;
    // A folder or a script dropped on the window (Drops.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Building the window (MainWindowLayout.cpp).
    void buildWindow();
    void buildListBar();
    void buildTitlePanel();
    void buildMenus();
    void buildFileMenu();
    void buildHelpMenu();
    void buildPopupMenu();
    void setStandardKeys();

    // Job field <-> control, each page its own (JobBinding.cpp).
    void bindJob();
    std::vector<PathPanel> pathPanels() const;
    // A path panel's tooltip: its path made absolute.
    QString pathPanelTooltip(const QWidget* panel) const;

    // Navigation (Navigation.cpp).
    void connectNavigation();
    void connectPopupTargets();
    void onListBarItem(const QString& text);
    void onListBarGroup(int group, int previous);
    bool openPopupOn(QWidget* target, QMouseEvent* event);
    void openPopupAtFocus();
    void showSourcePage();
    void showSkipPage();
    void showDizPage();
    void showNfoPage();
    void showZipPage();
    void placePage(Page page);
    QWidget* pageWidget(Page page) const;

    // What the Source page's choice means for the other pages.
    void connectSourceChoice();
    void setZipControlsEnabled(bool enabled);

    // The File menu (FileMenu.cpp).
    void connectFileMenu();
    void saveScript();
    // The script Save as chose (the job's script path from now on).
    std::optional<std::string> chooseScriptToSave();
    void chooseAndOpenScript();
    void previewRelease();
    void chooseReleaseToFinish();
    void toggleZipComment();
    void toggleChecksumFile();
    void exitProgram();
    void clearBeforeOpen();
    // A relative script path is taken from startFolder; the script's own
    // relative paths from its folder.
    void openScript(const std::string& path, const std::filesystem::path& startFolder);
    void openScriptFromAnotherStart(const HandOver& handOver);
    void loadScript(const std::filesystem::path& startFolder);
    Outcome checkLoadedJob();
    // Before another script is opened: false while a run goes on or when
    // the user keeps the edited job.
    bool leaveJobForScript();

    // The recent scripts (RecentScriptsMenu.cpp). An unattended run
    // neither reads nor writes their file.
    void addRecentScriptActions();
    void connectRecentScripts();
    void showRecentScripts();
    const RecentScripts& recentScripts();
    void keepRecentScripts(const RecentScripts& list);
    void noteRecentScript(const std::string& path, const std::filesystem::path& startFolder);
    void openRecentScript(size_t index);
    void showScriptCaption();
    void takeSavedPaths(const JobPathTexts& texts, const std::filesystem::path& folder);
    // The folder the script dialogs start in from now on.
    void noteScriptFolder(const std::string& scriptPath);
    // The caption, followed by the run's count while the archiver writes.
    void showTitle();
    // Writes the job (during a run, the run's) to the script; false when
    // the file could not be written.
    bool writeScriptTo(const std::string& path);

    // Edits not saved yet (UnsavedEdits.cpp). The job as a script now
    // holds it: path empty for none (Save then asks where).
    void noteSavedJob(const std::string& scriptPath);
    // After a script was read (read) or failed to be: a job half read is
    // held by no script.
    void noteLoadedScript(bool read);
    void showEditMarker();
    // Before the job is left (a close, another script): whether to go on,
    // once the user saved or let go the edits. A user who cancels keeps
    // the job; a signal while asked ends the program as a signal does.
    bool settleEdits();
    bool saveBeforeLeaving();
    // Closes the window; its edits were settled.
    void closeSettled();
    // What a signal does once no question stands in the way.
    void actOnStopSignal(const std::string& signalName);
    // The open save question goes away unanswered.
    void closeSaveQuestion();

    // Help (HelpMenu.cpp).
    void connectHelp();
    void openHelpAt(const std::string& anchor);

    // Runs (RunControl.cpp).
    void prepareRuns();
    // A run started here has not ended yet.
    bool runGoingOn() const;
    // The job as the run going on took it, else the window's job.
    const PackagingJob& jobOfRun() const;
    // Every control that edits the job, off while a run goes on.
    void setJobEditable(bool editable);
    bool mayStartRun();
    // A run or a finish of the job, with what the window does around it
    // and after it.
    using RunBody = std::function<RunResult(RunContext&, RunPorts&)>;
    void runAndApplyEnd(const PackagingJob& job, const RunBody& body);
    void applyEndOfRun(const RunResult& result);
    void abortRun();
    void abortAndExit();
    // Ends the program as a signal asked, once no run is going on.
    void endAfterSignal();
    // A signal caught so far ends the start-up here.
    bool endIfStopped();
    // However the window closes, nothing of a run goes on after it.
    void abortRunGoingOn();
    // An unattended run's line on a terminal (RunControl.cpp): made as the
    // run starts, redrawn as its counts change and while it waits, taken
    // off before any other line and when the run ends.
    void startProgressLine(const PackagingJob& job);
    void showProgressLine();
    void eraseProgressLine();
    void endProgressLine();
    // The share done and the times on the page and in the title
    // (RunControl.cpp), and the end told to a user in another window.
    void showPace();
    void notifyEndOfRun();
    void openEndFolder();
    void finishEndFolder();
    void deleteEndVolumes();
    // The work files in fixed places (ShutDown.cpp).
    void removeWorkFiles();

    // Drops (Drops.cpp).
    void acceptDropsOnWindowOnly();
    void takeDroppedSource(const std::string& folder);

    // Start-up steps (StartUp.cpp).
    // A finish of finishFolder when it is not empty, else the command line.
    void startUpSteps(const std::string& commandLine, std::optional<Archiver> archiver,
                      const std::filesystem::path& finishFolder = {});
    bool refuseRootFolder(const CommandLine& commandLine);
    bool handOverToRunningCopy(const CommandLine& commandLine);
    void bringToFront();
    void placeWindow();
    void showWorkDrive();
    void startWithCommandLine(const std::string& commandLine);
    void startFinishOfCommandLine(const std::filesystem::path& workFolder);

    // The window's parts.
    QWidget* clientArea = nullptr;
    ListBar* listBar = nullptr;
    BevelPanel* titlePanel = nullptr;
    BevelPanel* logoPanel = nullptr;
    SourcePage* sourcePage = nullptr;
    SkipPage* skipPage = nullptr;
    DizPage* dizPage = nullptr;
    NfoPage* nfoPage = nullptr;
    ZipPage* zipPage = nullptr;
    ProgressPage* progressPage = nullptr;
    AboutPage* aboutPage = nullptr;
    // File > Preview release...; made when first asked for.
    ReleasePreviewDialog* previewDialog = nullptr;
    // File > Finish a release...; made when first asked for.
    FinishReleaseDialog* finishDialog = nullptr;

    QMenu* fileMenu = nullptr;
    QAction* openScriptAction = nullptr;
    QAction* saveScriptAction = nullptr;
    QAction* previewReleaseAction = nullptr;
    QAction* finishReleaseAction = nullptr;
    QAction* zipCommentAction = nullptr;
    QAction* checksumFileAction = nullptr;
    QAction* exitAction = nullptr;
    // The recent scripts, &1 the newest; those beyond the list are hidden.
    QAction* recentScriptsSeparator = nullptr;
    std::vector<QAction*> recentScriptActions;
    QMenu* helpMenu = nullptr;
    QAction* helpContentsAction = nullptr;
    QAction* helpIndexAction = nullptr;
    QAction* webPageAction = nullptr;
    QAction* emailAction = nullptr;
    QAction* aboutAction = nullptr;
    QMenu* popupMenu = nullptr;
    QAction* showSourceAction = nullptr;
    QAction* showSkipAction = nullptr;
    QAction* showDizAction = nullptr;
    QAction* showNfoAction = nullptr;
    QAction* showZipAction = nullptr;
    QAction* startRunAction = nullptr;
    // Menu key or Shift+F10: the pop-up over the focused control.
    QAction* popupKeyAction = nullptr;

    ProgramPlaces places_;
    ShellPorts ports_;
    PackagingJob job_;
    JobState state_;
    std::unique_ptr<RunResources> run_;
    std::unique_ptr<TerminalStatusLine> progressLine_; // unattended runs only
    RunProgressCounts runCounts_;
    std::chrono::steady_clock::time_point runStartedAt_{};
    RunBytes runBytes_; // the share done of the run going on
    RunEnd runEnd_;     // of the run that ended last: the folder "Open folder" opens

    std::function<void(int, std::string)> endProgramHook_;

    SingleInstance* instance_ = nullptr;
    std::function<void()> closeSplash_;
    std::function<void()> stopSignalCheck_;
    bool anotherInstance_ = false;
    bool programInRoot_ = false;
    bool startingUp_ = false;
    bool startedUp_ = false;
    bool ended_ = false;
    std::string stopSignal_; // the signal that asked the program to end
    // The script the caption names; nothing before the first one.
    std::optional<std::string> captionScript_;
    // The job as last loaded and checked, or saved (at first as the window
    // started); nothing after a script that could not be read.
    std::optional<ScriptFields> savedFields_;
    // The script that holds savedFields_; empty while none does.
    std::string savedScript_;
    bool askingToSave_ = false;
    bool editsSettled_ = false;
    // Of the script opened or saved last; empty before the first one.
    std::filesystem::path lastScriptFolder_;
    // Read from their file when first asked for.
    std::optional<RecentScripts> recentScripts_;
    std::string titleCount_;
    std::string titleVolumes_; // the archiver's count, before the share joins it in titleCount_
    // Since the run gave the window back; invalid once a run minimised it.
    QElapsedTimer restoredAt_;
};

} // namespace zarvo
