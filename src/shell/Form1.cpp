#include "shell/Form1.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>

#include <cstdio>
#include <cstdlib>

#include "run/RunEndings.h"
#include "shell/ListBar.h"
#include "shell/Marquee.h"
#include "shell/SSPanel.h"
#include "shell/Twips.h"

namespace zarvo {

namespace {

struct PagePlace {
    Page page;
    const char* control;
    QPoint place; // where the page operation moves it
    const char* title;
};

// The Source page keeps its place in the layout; the others are moved when shown.
const PagePlace kPages[] = {
    {Page::Source, "Picture1", twipsPoint(1185, 660), " Source"},
    {Page::Skip, "Picture2", twipsPoint(1190, 580), " Skip"},
    {Page::Diz, "Picture4", twipsPoint(1190, 580), " Diz"},
    {Page::Nfo, "Picture5", twipsPoint(1190, 580), " Nfo"},
    {Page::Zip, "Picture6", twipsPoint(1190, 680), " Zip"},
    {Page::Progress, "Picture7", twipsPoint(1190, 580), " Zarvo!"},
    {Page::About, "Picture8", twipsPoint(1190, 680), " About"},
};

const PagePlace& placeOf(Page page)
{
    for (const PagePlace& p : kPages)
        if (p.page == page)
            return p;
    return kPages[0];
}

} // namespace

Form1::Form1(const ProgramPlaces& places, ShellPorts ports, QWidget* parent)
    : QMainWindow(parent)
    , places_(places)
    , ports_(ports)
{
    setObjectName("Form1");
    setWindowTitle("Zarvo32");
    buildWindow();
    bindJob();
    wireNavigation();

    wireSourcePage();
    wireSkipPage();
    wireZipPage();
    wireDizPage();
    wireNfoPage();
    wireZipComment();
    wireRun();
    wireScripts();
    wireHelp();
    wireDrops();
}

Form1::~Form1()
{
    job_.unsubscribe(jobListener_);
}

QAction* Form1::action(const char* objectName) const
{
    return findChild<QAction*>(QString::fromLatin1(objectName));
}

QWidget* Form1::pageWidget(Page page) const
{
    if (page == Page::None)
        return nullptr;
    return control<QWidget>(placeOf(page).control);
}

void Form1::HideAllPages()
{
    for (const PagePlace& p : kPages)
        pageWidget(p.page)->hide();
}

void Form1::setTitle(const QString& title)
{
    titlePanel_->setText(title);
}

QString Form1::title() const
{
    return titlePanel_->text();
}

void Form1::showPage(Page page)
{
    switch (page) {
    case Page::None:
        return;
    case Page::Source: showSourcePage(); return;
    case Page::Skip: showSkipPage(); return;
    case Page::Diz: showDizPage(); return;
    case Page::Nfo: showNfoPage(); return;
    case Page::Zip: showZipPage(); return;
    case Page::Progress: showProgressPage(); return;
    case Page::About:
        HideAllPages();
        ShowAboutPage();
        return;
    }
}

// Moves the page to its place on the window, shows it and names it in the title.
void Form1::placePage(Page p)
{
    QWidget* page = pageWidget(p);
    page->move(placeOf(p).place);
    page->show();
    setTitle(placeOf(p).title);
}

void Form1::showSourcePage()
{
    HideAllPages();
    pageWidget(Page::Source)->show();
    setTitle(placeOf(Page::Source).title);
}

void Form1::showSkipPage()
{
    HideAllPages();
    repaint();
    placePage(Page::Skip);
}

void Form1::showDizPage()
{
    HideAllPages();
    placePage(Page::Diz);
}

void Form1::showNfoPage()
{
    HideAllPages();
    placePage(Page::Nfo);
}

void Form1::showZipPage()
{
    HideAllPages();
    placePage(Page::Zip);
}

void Form1::ShowAboutPage()
{
    placePage(Page::About);
    control<Marquee>("PVMarquee1")->show();
}

Page Form1::currentPage() const
{
    for (const PagePlace& p : kPages)
        if (pageWidget(p.page)->isVisibleTo(centralWidget()))
            return p.page;
    return Page::None;
}

void Form1::applyOutcome(const Outcome& outcome)
{
    showPage(outcome.page);
    const char* focusBox = nullptr;
    switch (outcome.focus) {
    case Focus::None: break;
    case Focus::DizColumn: focusBox = "Text2"; break;
    case Focus::DizLine: focusBox = "Text6"; break;
    case Focus::ArchiveName: focusBox = "Text3"; break;
    }
    if (focusBox)
        control<QLineEdit>(focusBox)->setFocus(Qt::OtherFocusReason);
    // Unattended, nobody would answer a box: what it says ends the program.
    if (outcome.message && isUnattended(state_.launchMode)) {
        endProgramNow(kExitJobIncomplete, outcome.reason.empty() ? OneLine(outcome.message->text) : outcome.reason);
        return;
    }
    if (outcome.message && ports_.dialogs)
        ports_.dialogs->message(*outcome.message);
    if (outcome.endProgram)
        endProgramNow(kExitJobIncomplete, outcome.reason);
}

void Form1::endProgramNow(int status, const std::string& reason)
{
    if (endProgramHook_) {
        endProgramHook_(status, reason);
        return;
    }
    // One line, also when a name in it holds a line break.
    if (!reason.empty())
        std::fprintf(stderr, "%s\n", OneLine(reason).c_str());
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(status);
}

void Form1::playProgramSound(const char* fileName)
{
    if (ports_.sound)
        ports_.sound->play(places_.sound(fileName).string(), false);
}

// RunView

void Form1::showProgressPage()
{
    HideAllPages();
    QWidget* page = pageWidget(Page::Progress);
    page->move(placeOf(Page::Progress).place);
    page->show();
    setTitle(placeOf(Page::Progress).title);
}

bool Form1::progressPageVisible() const
{
    return pageWidget(Page::Progress)->isVisibleTo(centralWidget());
}

void Form1::minimizeWindow()
{
    showMinimized();
}

void Form1::restoreWindow()
{
    showNormal();
}

std::string Form1::sourcePanelText() const
{
    // The panel shows SourcePath; its bytes are the field's.
    return job_.sourcePath();
}

void Form1::setSourcePanelText(const std::string& text)
{
    // The panel holds SourcePath: both change together.
    job_.setSourcePath(text);
}

void Form1::setListBarEnabled(bool enabled)
{
    listBar_->setEnabled(enabled);
}

void Form1::setBusyPointer(bool busy)
{
    if (busy)
        setCursor(Qt::WaitCursor);
    else
        unsetCursor();
}

void Form1::setFileLabel(const std::string& text)
{
    // The completion text breaks its lines with CR.
    control<QLabel>("Label1")->setText(QString::fromStdString(text).replace(QLatin1Char('\r'), QLatin1Char('\n')));
}

void Form1::setHintLine(const std::string& text)
{
    const QString hint = QString::fromStdString(text);
    control<QLabel>("LabelHint")->setText(hint);
    control<QLabel>("Label1")->setToolTip(hint);
}

void Form1::setZipNameLabel(const std::string& text)
{
    control<QLabel>("Label10")->setText(QString::fromStdString(text));
}

void Form1::setZipCountLabel(const std::string& text)
{
    control<QLabel>("Label11")->setText(QString::fromStdString(text));
}

int Form1::progressValue() const
{
    return control<QProgressBar>("PVProgressBar1")->value();
}

void Form1::setProgressValue(int value)
{
    auto* bar = control<QProgressBar>("PVProgressBar1");
    // The bar would paint itself at once on every step, many times per zip;
    // with its updates held it is painted when the window's events next run.
    bar->setUpdatesEnabled(false);
    bar->setValue(value);
    bar->setUpdatesEnabled(true);
}

void Form1::processEvents()
{
    QApplication::processEvents();
}

} // namespace zarvo
