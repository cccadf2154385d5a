#include "shell/MainWindow.h"

#include <QApplication>
#include <QEvent>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

#include "platform/ErrorStream.h"
#include "platform/SingleInstance.h"
#include "platform/TerminalStatusLine.h"
#include "run/RunEndings.h"
#include "shell/BevelPanel.h"
#include "shell/ListBar.h"
#include "shell/RunResources.h"
#include "shell/Twips.h"
#include "shell/WindowCaption.h"
#include "shell/pages/AboutPage.h"
#include "shell/pages/DizPage.h"
#include "shell/pages/NfoPage.h"
#include "shell/pages/ProgressPage.h"
#include "shell/pages/SkipPage.h"
#include "shell/pages/SourcePage.h"
#include "shell/pages/ZipPage.h"

namespace zarvo {

namespace {

struct PagePlace {
    Page page;
    QPoint place; // where the page operation moves it
    const char* title;
};

// The Source page keeps its place in the layout; the others are moved when shown.
const PagePlace kPages[] = {
    {Page::Source, twipsPoint(1185, 660), " Source"}, {Page::Skip, twipsPoint(1190, 580), " Skip"},
    {Page::Diz, twipsPoint(1190, 580), " Diz"},       {Page::Nfo, twipsPoint(1190, 580), " Nfo"},
    {Page::Zip, twipsPoint(1190, 680), " Zip"},       {Page::Progress, twipsPoint(1190, 580), " Zarvo!"},
    {Page::About, twipsPoint(1190, 680), " About"},
};

const PagePlace& placeOf(Page page)
{
    for (const PagePlace& p : kPages)
        if (p.page == page)
            return p;
    return kPages[0];
}

} // namespace

MainWindow::MainWindow(const ProgramPlaces& places, ShellPorts ports, QWidget* parent)
    : QMainWindow(parent)
    , places_(places)
    , ports_(ports)
{
    setObjectName("mainWindow");
    // Until a script says otherwise, a relative path means one from where
    // the program was started.
    job_.setResolveFrom(places_.startFolder);
    showTitle();
    buildWindow();
    bindJob();
    connectNavigation();

    // The pages react once the job is bound to their controls, so that a
    // control's field is set before its page reacts to the change.
    sourcePage->connectControls();
    connectSourceChoice();
    skipPage->connectControls();
    zipPage->connectControls();
    dizPage->connectControls();
    nfoPage->connectControls();

    connectFileMenu();
    prepareRuns();
    connectHelp();
    acceptDropsOnWindowOnly();
    noteSavedJob({});
    job_.subscribe([this](JobField) { showEditMarker(); });
}

MainWindow::~MainWindow() = default;

QWidget* MainWindow::pageWidget(Page page) const
{
    switch (page) {
    case Page::None:
        return nullptr;
    case Page::Source:
        return sourcePage;
    case Page::Skip:
        return skipPage;
    case Page::Diz:
        return dizPage;
    case Page::Nfo:
        return nfoPage;
    case Page::Zip:
        return zipPage;
    case Page::Progress:
        return progressPage;
    case Page::About:
        return aboutPage;
    }
    return nullptr;
}

void MainWindow::HideAllPages()
{
    for (const PagePlace& p : kPages)
        pageWidget(p.page)->hide();
}

void MainWindow::setTitle(const QString& title)
{
    titlePanel->setText(title);
}

QString MainWindow::title() const
{
    return titlePanel->text();
}

void MainWindow::showPage(Page page)
{
    switch (page) {
    case Page::None:
        return;
    case Page::Source:
        showSourcePage();
        return;
    case Page::Skip:
        showSkipPage();
        return;
    case Page::Diz:
        showDizPage();
        return;
    case Page::Nfo:
        showNfoPage();
        return;
    case Page::Zip:
        showZipPage();
        return;
    case Page::Progress:
        showProgressPage();
        return;
    case Page::About:
        HideAllPages();
        ShowAboutPage();
        return;
    }
}

// Moves the page to its place on the window, shows it and names it in the title.
void MainWindow::placePage(Page p)
{
    QWidget* page = pageWidget(p);
    page->move(placeOf(p).place);
    page->show();
    setTitle(placeOf(p).title);
}

void MainWindow::showSourcePage()
{
    HideAllPages();
    sourcePage->show();
    setTitle(placeOf(Page::Source).title);
}

void MainWindow::showSkipPage()
{
    HideAllPages();
    repaint();
    placePage(Page::Skip);
}

void MainWindow::showDizPage()
{
    HideAllPages();
    placePage(Page::Diz);
}

void MainWindow::showNfoPage()
{
    HideAllPages();
    placePage(Page::Nfo);
}

void MainWindow::showZipPage()
{
    HideAllPages();
    placePage(Page::Zip);
}

void MainWindow::ShowAboutPage()
{
    placePage(Page::About);
    aboutPage->showBanner();
}

Page MainWindow::currentPage() const
{
    for (const PagePlace& p : kPages)
        if (pageWidget(p.page)->isVisibleTo(centralWidget()))
            return p.page;
    return Page::None;
}

void MainWindow::connectSourceChoice()
{
    connect(sourcePage, &SourcePage::zipControlsSwitched, this, &MainWindow::setZipControlsEnabled);
    connect(sourcePage, &SourcePage::volumesOnlyChosen, this, [this] { dizPage->chooseNoNumbering(); });
    connect(sourcePage, &SourcePage::volumeEstimateChanged, zipPage, &ZipPage::showVolumeEstimate);
}

// Everything that only serves the zips: off while an image is made into
// volumes only.
void MainWindow::setZipControlsEnabled(bool enabled)
{
    skipPage->setZipControlsEnabled(enabled);
    dizPage->setZipControlsEnabled(enabled);
    nfoPage->setZipControlsEnabled(enabled);
    zipPage->setZipControlsEnabled(enabled);
}

void MainWindow::applyOutcome(const Outcome& outcome)
{
    showPage(outcome.page);
    dizPage->focus(outcome.focus);
    zipPage->focus(outcome.focus);
    // Unattended, nobody would answer a box: what it says ends the program.
    if (outcome.message && isUnattended(state_.session.launchMode)) {
        endProgramNow(kExitJobIncomplete, outcome.reason.empty() ? OneLine(outcome.message->text) : outcome.reason);
        return;
    }
    if (outcome.message && ports_.dialogs)
        ports_.dialogs->message(*outcome.message);
    if (outcome.endProgram)
        endProgramNow(kExitJobIncomplete, outcome.reason);
}

void MainWindow::setBusy(bool busy)
{
    setListBarEnabled(!busy);
    setBusyPointer(busy);
}

void MainWindow::endProgramNow(int status, const std::string& reason)
{
    // The reason stands alone on its line.
    eraseProgressLine();
    removeWorkFiles();
    if (endProgramHook_) {
        endProgramHook_(status, reason);
        return;
    }
    // _Exit runs no destructor: the one-copy socket goes first.
    if (instance_)
        instance_->stopListening();
    // One line, also when a name in it holds a line break.
    if (!reason.empty())
        WriteErrorLine(reason);
    std::fflush(stdout);
    std::_Exit(status);
}

void MainWindow::playProgramSound(const char* fileName)
{
    if (ports_.sound)
        ports_.sound->play(places_.sound(fileName).string(), false);
}

// RunView

void MainWindow::showProgressPage()
{
    HideAllPages();
    placePage(Page::Progress);
}

bool MainWindow::progressPageVisible() const
{
    return progressPage->isVisibleTo(centralWidget());
}

void MainWindow::minimizeWindow()
{
    restoredAt_.invalidate();
    showMinimized();
}

void MainWindow::restoreWindow()
{
    bringToFront();
    restoredAt_.start();
}

void MainWindow::changeEvent(QEvent* event)
{
    QMainWindow::changeEvent(event);
    // The window manager may carry out the run's minimise after the restore
    // that followed it (an archiver that ended at once): the screen would
    // stay empty.
    constexpr qint64 kLateMinimiseMs = 1000;
    if (event->type() == QEvent::WindowStateChange && isMinimized() && restoredAt_.isValid() &&
        restoredAt_.elapsed() < kLateMinimiseMs) {
        restoredAt_.invalidate();
        QTimer::singleShot(0, this, &MainWindow::bringToFront);
    }
}

void MainWindow::setTitleCount(const std::string& count)
{
    titleVolumes_ = count;
    titleCount_ = TitleCountText(count, SharePercent(runBytes_));
    showTitle();
}

void MainWindow::showTitle()
{
    setWindowTitle(WindowCaption(captionScript_, titleCount_));
}

std::string MainWindow::sourcePanelText() const
{
    // The panel shows SourcePath; its bytes are the field's.
    return job_.sourcePath();
}

void MainWindow::setSourcePanelText(const std::string& text)
{
    // The panel holds SourcePath: both change together.
    job_.setSourcePath(text);
}

void MainWindow::setListBarEnabled(bool enabled)
{
    listBar->setEnabled(enabled);
}

void MainWindow::setBusyPointer(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void MainWindow::setFileLabel(const std::string& text)
{
    progressPage->showCurrentFile(QString::fromStdString(text));
}

void MainWindow::setHintLine(const std::string& text)
{
    progressPage->showHint(QString::fromStdString(text));
}

void MainWindow::showWarning(const std::string& line)
{
    if (!isUnattended(state_.session.launchMode)) {
        setHintLine(line);
        return;
    }
    eraseProgressLine();
    WriteErrorLine(line);
    showProgressLine();
}

void MainWindow::setZipNameLabel(const std::string& text)
{
    progressPage->showZipName(QString::fromStdString(text));
}

void MainWindow::setZipCountLabel(const std::string& text)
{
    progressPage->showZipCount(QString::fromStdString(text));
}

int MainWindow::progressValue() const
{
    return progressPage->progress();
}

void MainWindow::setProgressValue(int value)
{
    progressPage->showProgress(value);
    // The elapsed time goes on while a zip is written.
    if (runGoingOn())
        showPace();
}

void MainWindow::processEvents()
{
    showProgressLine(); // the elapsed time goes on between the counts
    QApplication::processEvents();
}

} // namespace zarvo
