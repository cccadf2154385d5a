#pragma once
// The main window: the list bar, the title panel, the seven pages with the
// controls that hold the job, the menus and the pop-up menu. The pages'
// reactions are wired by their own wire files (wiring/Wire*.cpp).

#include <QMainWindow>
#include <functional>
#include <string>
#include <vector>

#include "job/JobState.h"
#include "job/Outcome.h"
#include "job/PackagingJob.h"
#include "job/SecondStart.h"
#include "platform/ProgramPlaces.h"
#include "run/RunView.h"
#include "shell/ShellPorts.h"

class QAction;
class QMenu;

namespace zarvo {

class ListBar;
class SingleInstance;
class SSPanel;

class Form1 : public QMainWindow, public RunView {
    Q_OBJECT
public:
    Form1(const ProgramPlaces& places, ShellPorts ports, QWidget* parent = nullptr);
    ~Form1() override;

    PackagingJob& job() { return job_; }
    JobState& state() { return state_; }
    const ProgramPlaces& places() const { return places_; }
    ShellPorts& ports() { return ports_; }

    // A control by its objectName ("Command3", "Text2", "SSPanel8"...).
    template <class T>
    T* control(const char* objectName) const
    {
        return findChild<T*>(QString::fromLatin1(objectName));
    }
    // A menu item by its objectName ("open", "zheader", "zip"...).
    QAction* action(const char* objectName) const;
    QMenu* popupMenu() const { return popup_; }
    ListBar* listBar() const { return listBar_; }

    // Page operations.
    void HideAllPages();
    void showPage(Page page);
    void ShowAboutPage();
    Page currentPage() const;
    void setTitle(const QString& title);
    QString title() const;

    // Carries out what a piece of logic decided.
    void applyOutcome(const Outcome& outcome);

    // Ends the process at once with this status, without the shut-down
    // clean-up; the reason (if any) goes to standard error as one line.
    void endProgramNow(int status, const std::string& reason);
    void setEndProgramHook(std::function<void(int, std::string)> hook) { endProgramHook_ = std::move(hook); }

    // Starts a run ("Zarvo!", the pop-up's `zarvo`).
    void startRun();
    // SIGTERM or SIGINT arrived: acts as Exit. A run going on stops as
    // after Abort; then the window closes (unattended: the program ends
    // with the failure status).
    void stopBySignal(const std::string& signalName);

    // Start-up of the window, with the command line (StartUp.cpp). The copy
    // that found another one running (instance) hands over to it; the copy
    // that listens answers later starts through it. The splash window is
    // closed through closeSplash before a script loads.
    void setSingleInstance(SingleInstance* instance);
    void setCloseSplash(std::function<void()> closeSplash) { closeSplash_ = std::move(closeSplash); }
    void startUp(const std::string& commandLine);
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
    std::string sourcePanelText() const override;
    void setSourcePanelText(const std::string& text) override;
    void setListBarEnabled(bool enabled) override;
    void setBusyPointer(bool busy) override;
    void setFileLabel(const std::string& text) override;
    void setHintLine(const std::string& text) override;
    void setZipNameLabel(const std::string& text) override;
    void setZipCountLabel(const std::string& text) override;
    int progressValue() const override;
    void setProgressValue(int value) override;
    void processEvents() override;

signals:
    // The maker's mark and the Help menu's About open the about window with
    // this timer interval.
    void aboutWindowRequested(int timerIntervalMs);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The shut-down clean-up (ShutDown.cpp).
    void closeEvent(QCloseEvent* event) override;
    // A folder or a script dropped on the window (WireDrops.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Building the window (Form1Layout.cpp).
    void buildWindow();
    void buildListBar(QWidget* client);
    void buildMenus();
    QWidget* buildSourcePage(QWidget* client);
    QWidget* buildSkipPage(QWidget* client);
    QWidget* buildDizPage(QWidget* client);
    QWidget* buildNfoPage(QWidget* client);
    QWidget* buildZipPage(QWidget* client);
    QWidget* buildProgressPage(QWidget* client);
    QWidget* buildAboutPage(QWidget* client);

    // Job field <-> control (Form1Binding.cpp).
    void bindJob();
    void showJobField(JobField field);

    // Navigation (Form1Navigation.cpp).
    void wireNavigation();
    void onListBarItem(const QString& text);
    void onListBarGroup(int group, int previous);
    bool openPopupOn(QWidget* target, QMouseEvent* event);
    void openPopupAtFocus();
    void wirePathTooltips();

    void showSourcePage();
    void showSkipPage();
    void showDizPage();
    void showNfoPage();
    void showZipPage();
    void placePage(Page page);
    QWidget* pageWidget(Page page) const;

    // One per page or area; each owned by one branch.
    void wireSourcePage();
    void wireSkipPage();
    void wireZipPage();
    void wireDizPage();
    void wireNfoPage();
    void wireZipComment();
    void wireRun();
    void wireScripts();
    void wireHelp();
    void wireDrops();
    // A run started here has not ended yet (WireRun.cpp).
    bool runGoingOn() const;
    // Runs a measurement of the source with the size label saying so, the
    // browse button and the list bar off and the hourglass (WireSourcePage.cpp).
    void whileMeasuring(const std::function<void()>& measure);
    // Browse of the source through these dialogs; a dropped folder takes
    // the same steps with the folder as the dialog's answer.
    void chooseSource(Dialogs& dialogs);
    void takeDroppedSource(const std::string& folder);

    // Scripts (WireScripts.cpp).
    void saveScriptClick();
    void openScriptClick();
    void clearBeforeOpen();
    void openScript(const std::string& path);
    void openScriptFromAnotherStart(const std::string& path);
    void loadScript();
    Outcome checkLoadedJob();
    void showScriptCaption();
    void showZipFolderSpace();
    void remeasureSource();
    // Start-up steps (StartUp.cpp).
    bool refuseRootFolder(const std::string& commandLine);
    bool handOverToRunningCopy(const std::string& commandLine);
    void bringToFront();
    void placeWindow();
    void showWorkDrive();
    void startWithCommandLine(const std::string& commandLine);
    // Ends the program as a signal asked, once no run is going on.
    void endAfterSignal();
    // However the window closes, nothing of a run goes on after it.
    void abortRunGoingOn();

    ProgramPlaces places_;
    ShellPorts ports_;
    PackagingJob job_;
    JobState state_;
    int jobListener_ = 0;

    ListBar* listBar_ = nullptr;
    SSPanel* titlePanel_ = nullptr;
    QMenu* popup_ = nullptr;
    std::vector<QWidget*> popupTargets_;
    std::function<void(int, std::string)> endProgramHook_;

    SingleInstance* instance_ = nullptr;
    std::function<void()> closeSplash_;
    bool anotherInstance_ = false;
    bool programInRoot_ = false;
    bool startedUp_ = false;
    bool ended_ = false;
    std::string stopSignal_; // the signal that asked the program to end
};

} // namespace zarvo
