// Page switching from the list bar and the pop-up menu, the pop-up menu on
// a right-button press or the Menu key (Shift+F10), the maker's mark and
// the path tooltips.

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

#include "shell/BevelPanel.h"
#include "shell/ListBar.h"
#include "shell/MainWindow.h"
#include "shell/pages/AboutPage.h"
#include "shell/pages/DizPage.h"
#include "shell/pages/JobControls.h"
#include "shell/pages/NfoPage.h"
#include "shell/pages/ProgressPage.h"
#include "shell/pages/SkipPage.h"
#include "shell/pages/SourcePage.h"
#include "shell/pages/ZipPage.h"

namespace zarvo {

namespace {

const char* const kPopupTargetProperty = "zarvoPopupTarget";
const char* const kPathPanelProperty = "zarvoPathPanel";

struct PageItem {
    const char* text;
    Page page;
};

const PageItem kPageItems[] = {
    {"Source", Page::Source}, {"Skip", Page::Skip}, {"Diz", Page::Diz}, {"Nfo", Page::Nfo}, {"Zip", Page::Zip},
};

constexpr int kAboutIntervalFromMark = 2000;
constexpr int kAboutIntervalFromMenu = 4000;

bool isPopupTarget(const QObject* o)
{
    return o && o->property(kPopupTargetProperty).toBool();
}

void append(std::vector<QWidget*>& to, const std::vector<QWidget*>& more)
{
    to.insert(to.end(), more.begin(), more.end());
}

} // namespace

void MainWindow::connectNavigation()
{
    connect(listBar, &ListBar::itemClick, this, &MainWindow::onListBarItem);
    connect(listBar, &ListBar::groupClick, this, &MainWindow::onListBarGroup);

    connect(showSourceAction, &QAction::triggered, this, [this] { showSourcePage(); });
    connect(showSkipAction, &QAction::triggered, this, [this] { showSkipPage(); });
    connect(showDizAction, &QAction::triggered, this, [this] { showDizPage(); });
    connect(showNfoAction, &QAction::triggered, this, [this] { showNfoPage(); });
    connect(showZipAction, &QAction::triggered, this, [this] { showZipPage(); });
    connect(startRunAction, &QAction::triggered, this, [this] { startRun(); });

    connect(aboutAction, &QAction::triggered, this, [this] { emit aboutWindowRequested(kAboutIntervalFromMenu); });

    // From the keyboard the pop-up opens over the control that has the focus.
    popupKeyAction = new QAction(this);
    popupKeyAction->setObjectName("popupKeyAction");
    popupKeyAction->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    popupKeyAction->setShortcutContext(Qt::WindowShortcut);
    addAction(popupKeyAction);
    connect(popupKeyAction, &QAction::triggered, this, &MainWindow::openPopupAtFocus);

    connectPopupTargets();
}

// The window's own areas: a right-button press there opens the pop-up
// menu; a path panel shows its whole path, made absolute, as its tooltip.
void MainWindow::connectPopupTargets()
{
    std::vector<QWidget*> targets = {clientArea, sourcePage,   skipPage,  dizPage,    nfoPage,
                                     zipPage,    progressPage, aboutPage, titlePanel, logoPanel};
    append(targets, sourcePage->popupTargets());
    append(targets, skipPage->popupTargets());
    append(targets, dizPage->popupTargets());
    append(targets, nfoPage->popupTargets());
    append(targets, zipPage->popupTargets());
    append(targets, progressPage->popupTargets());
    append(targets, aboutPage->popupTargets());
    for (QWidget* w : targets) {
        w->setProperty(kPopupTargetProperty, true);
        w->installEventFilter(this);
    }
    for (const PathPanel& path : pathPanels()) {
        QWidget* w = path.panel;
        w->setProperty(kPathPanelProperty, true);
        w->installEventFilter(this);
    }
}

void MainWindow::onListBarGroup(int group, int previous)
{
    if (group != previous)
        playProgramSound("whoosh.wav");
}

void MainWindow::onListBarItem(const QString& text)
{
    aboutPage->hideBanner();
    setTitle(" " + text);

    for (const PageItem& item : kPageItems) {
        if (text != item.text)
            continue;
        if (pageWidget(item.page)->isVisibleTo(centralWidget()))
            return;
        playProgramSound("type.wav");
        HideAllPages();
        showPage(item.page);
        return;
    }
    if (text == "Zarvo!") {
        if (progressPageVisible())
            return;
        playProgramSound("type.wav");
        HideAllPages();
        startRun();
    } else if (text == "About") {
        if (aboutPage->isVisibleTo(centralWidget())) {
            aboutPage->showBanner();
            return;
        }
        playProgramSound("type.wav");
        HideAllPages();
        ShowAboutPage();
    } else if (text == "Help") {
        openHelpAt("");
    }
}

bool MainWindow::openPopupOn(QWidget* target, QMouseEvent* event)
{
    // A press that reached this area from a control of its own (a button, a
    // text box) stays that control's business.
    QWidget* hit = target->childAt(event->position().toPoint());
    if (hit && !isPopupTarget(hit))
        return false;
    popupMenu->popup(event->globalPosition().toPoint());
    return true;
}

void MainWindow::openPopupAtFocus()
{
    QWidget* at = focusWidget();
    if (!at || !at->isVisible())
        at = centralWidget();
    popupMenu->popup(at->mapToGlobal(at->rect().center()));
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QMainWindow::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonPress && isPopupTarget(w)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton)
            return openPopupOn(w, me);
        if (w == logoPanel) {
            emit aboutWindowRequested(kAboutIntervalFromMark);
            return true;
        }
    }
    if (event->type() == QEvent::Enter && w->property(kPathPanelProperty).toBool())
        w->setToolTip(pathPanelTooltip(w));
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zarvo
