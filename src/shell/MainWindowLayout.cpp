// Building the main window: its fixed parts, the pages, the menus. Places
// of the window and the pages are in twips; the controls inside a page are
// placed in pixels.

#include <QAction>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>

#include "shell/BevelPanel.h"
#include "shell/ListBar.h"
#include "shell/ListBarIcons.h"
#include "shell/MainWindow.h"
#include "shell/Twips.h"
#include "shell/pages/AboutPage.h"
#include "shell/pages/DizPage.h"
#include "shell/pages/NfoPage.h"
#include "shell/pages/PageControls.h"
#include "shell/pages/ProgressPage.h"
#include "shell/pages/SkipPage.h"
#include "shell/pages/SourcePage.h"
#include "shell/pages/ZipPage.h"

namespace zarvo {

namespace {

constexpr int kClientWidthTwips = 5100;
constexpr int kClientHeightTwips = 3675;
constexpr int kFontPixels = 10;

QAction* makeAction(QObject* owner, const char* name, const QString& caption)
{
    auto* a = new QAction(caption, owner);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

// The platform's key for a standard action; some platforms bind none
// to Quit, where the common one stands in.
QKeySequence standardKey(QKeySequence::StandardKey key, const QKeySequence& common)
{
    const QList<QKeySequence> bound = QKeySequence::keyBindings(key);
    return bound.isEmpty() ? common : bound.first();
}

} // namespace

void MainWindow::buildWindow()
{
    QFont f = font();
    f.setFamily("Sans");
    f.setPixelSize(kFontPixels);
    setFont(f);

    clientArea = new QWidget(this);
    clientArea->setObjectName("clientArea");
    clientArea->setFixedSize(twipsToPixels(kClientWidthTwips), twipsToPixels(kClientHeightTwips));
    setCentralWidget(clientArea);

    buildListBar();
    buildTitlePanel();

    sourcePage = new SourcePage(*this, clientArea);
    sourcePage->show();
    skipPage = new SkipPage(*this, clientArea);
    dizPage = new DizPage(*this, clientArea);
    nfoPage = new NfoPage(*this, clientArea);
    zipPage = new ZipPage(*this, clientArea);
    progressPage = new ProgressPage(clientArea);
    aboutPage = new AboutPage(*this, clientArea);

    buildMenus();

    // Fixed single border: the window takes the size of its contents and
    // cannot be resized or maximised.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    setWindowFlags(
        (windowFlags() | Qt::CustomizeWindowHint | Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint) &
        ~Qt::WindowMaximizeButtonHint);
}

void MainWindow::buildListBar()
{
    listBar = new ListBar("listBar", clientArea);
    listBar->setGeometry(QRect(twipsPoint(165, 120), QSize(twipsToPixels(930), twipsToPixels(3375))));
    const int main = listBar->addGroup("Main", "Main");
    for (const char* item : {"Source", "Skip", "Diz", "Nfo", "Zip", "Zarvo!"})
        listBar->addItem(main, item, item, listBarIcon(item));
    const int help = listBar->addGroup("Help", "Help");
    for (const char* item : {"Help", "About"})
        listBar->addItem(help, item, item, listBarIcon(item));
}

// The page's name, with the maker's mark at its right end.
void MainWindow::buildTitlePanel()
{
    titlePanel =
        makePanel(clientArea, "titlePanel", QRect(twipsPoint(1200, 135), QSize(249, 29)), BevelPanel::Bevel::Raised);
    titlePanel->setText(" Source");
    QFont tf = titlePanel->font();
    tf.setPixelSize(14);
    tf.setBold(true);
    titlePanel->setFont(tf);

    logoPanel = makePanel(titlePanel, "logoPanel", QRect(twipsPoint(2940, 60), QSize(44, 19)));
    logoPanel->setText("zarvo");
    logoPanel->setAlignment(Qt::AlignCenter);
    QFont mf = logoPanel->font();
    mf.setPixelSize(10);
    mf.setItalic(true);
    mf.setBold(true);
    logoPanel->setFont(mf);
    logoPanel->setCursor(Qt::PointingHandCursor);
}

// The menus show the keys beside their entries.
void MainWindow::setStandardKeys()
{
    openScriptAction->setShortcut(standardKey(QKeySequence::Open, QKeySequence(Qt::CTRL | Qt::Key_O)));
    saveScriptAction->setShortcut(standardKey(QKeySequence::Save, QKeySequence(Qt::CTRL | Qt::Key_S)));
    exitAction->setShortcut(standardKey(QKeySequence::Quit, QKeySequence(Qt::CTRL | Qt::Key_Q)));
}

void MainWindow::buildMenus()
{
    buildFileMenu();
    buildHelpMenu();
    buildPopupMenu();
}

void MainWindow::buildFileMenu()
{
    fileMenu = menuBar()->addMenu("&File");
    fileMenu->setObjectName("fileMenu");
    openScriptAction = makeAction(this, "openScriptAction", "&Open script...");
    saveScriptAction = makeAction(this, "saveScriptAction", "&Save script...");
    previewReleaseAction = makeAction(this, "previewReleaseAction", "&Preview release...");
    finishReleaseAction = makeAction(this, "finishReleaseAction", "&Finish a release...");
    zipCommentAction = makeAction(this, "zipCommentAction", "&Zip comment");
    zipCommentAction->setCheckable(true);
    checksumFileAction = makeAction(this, "checksumFileAction", "&Checksum file (.sfv)");
    checksumFileAction->setCheckable(true);
    exitAction = makeAction(this, "exitAction", "E&xit");
    setStandardKeys();
    fileMenu->addAction(openScriptAction);
    fileMenu->addAction(saveScriptAction);
    addRecentScriptActions();
    fileMenu->addSeparator();
    fileMenu->addAction(previewReleaseAction);
    fileMenu->addAction(finishReleaseAction);
    fileMenu->addSeparator();
    fileMenu->addAction(zipCommentAction);
    fileMenu->addAction(checksumFileAction);
    fileMenu->addSeparator();
    fileMenu->addAction(exitAction);
    // The keys work while the menu is closed.
    addActions({openScriptAction, saveScriptAction, exitAction});
}

void MainWindow::buildHelpMenu()
{
    helpMenu = menuBar()->addMenu("&Help");
    helpMenu->setObjectName("helpMenu");
    // Shown only: F1 has its own handler (HelpMenu.cpp), a shortcut on
    // the action would be a second one.
    helpContentsAction = makeAction(this, "helpContentsAction", "&Contents...\tF1");
    helpIndexAction = makeAction(this, "helpIndexAction", "&Index...");
    webPageAction = makeAction(this, "webPageAction", "&Web page...");
    emailAction = makeAction(this, "emailAction", "&Email");
    aboutAction = makeAction(this, "aboutAction", "&About");
    helpMenu->addAction(helpContentsAction);
    helpMenu->addAction(helpIndexAction);
    helpMenu->addSeparator();
    helpMenu->addAction(webPageAction);
    helpMenu->addAction(emailAction);
    helpMenu->addSeparator();
    helpMenu->addAction(aboutAction);
}

void MainWindow::buildPopupMenu()
{
    popupMenu = new QMenu("menu", this);
    popupMenu->setObjectName("popupMenu");
    showSourceAction = makeAction(this, "showSourceAction", "&Source");
    showSkipAction = makeAction(this, "showSkipAction", "S&kip");
    showDizAction = makeAction(this, "showDizAction", "&Diz");
    showNfoAction = makeAction(this, "showNfoAction", "&Nfo");
    showZipAction = makeAction(this, "showZipAction", "&Zip");
    startRunAction = makeAction(this, "startRunAction", "&Zarvo");
    for (QAction* show : {showSourceAction, showSkipAction, showDizAction, showNfoAction, showZipAction})
        popupMenu->addAction(show);
    popupMenu->addSeparator();
    popupMenu->addAction(startRunAction);
}

} // namespace zarvo
