// Page switching from the list bar and the pop-up menu, the pop-up menu on
// a right-button press or the Menu key (Shift+F10), the maker's mark and
// the path tooltips.

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMouseEvent>

#include "shell/Form1.h"
#include "shell/ListBar.h"
#include "shell/Marquee.h"
#include "shell/SSPanel.h"

namespace zarvo {

namespace {

const char* const kPopupTargetProperty = "zarvoPopupTarget";
const char* const kPathPanelProperty = "zarvoPathPanel";

// The window's own areas where a right-button press opens the pop-up menu.
const char* const kPopupTargets[] = {
    "client",
    "Picture1", "Picture2", "Picture4", "Picture5", "Picture6", "Picture7", "Picture8",
    "SSFrame1", "SSFrame2", "SSFrame3", "Frame3", "Frame4", "Frame6", "Frame8",
    "Label1", "Label2", "Label3", "Label4", "Label5", "Label6", "Label7", "Label8", "Label9",
    "Label10", "Label11", "Label12", "Label13", "Label14", "Label15", "Label16", "Label17",
    "SSPanel1", "SSPanel2", "SSPanel3", "SSPanel4", "SSPanel5", "SSPanel6", "SSPanel7", "SSPanel8",
    "PVMarquee1",
};

const char* const kPathPanels[] = {"SSPanel8", "SSPanel2", "SSPanel3", "SSPanel4", "SSPanel5"};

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

} // namespace

void Form1::wireNavigation()
{
    connect(listBar_, &ListBar::itemClick, this, &Form1::onListBarItem);
    connect(listBar_, &ListBar::groupClick, this, &Form1::onListBarGroup);

    connect(action("source"), &QAction::triggered, this, [this] { showSourcePage(); });
    connect(action("skip"), &QAction::triggered, this, [this] { showSkipPage(); });
    connect(action("diz"), &QAction::triggered, this, [this] { showDizPage(); });
    connect(action("nfo"), &QAction::triggered, this, [this] { showNfoPage(); });
    connect(action("zip"), &QAction::triggered, this, [this] { showZipPage(); });
    connect(action("zarvo"), &QAction::triggered, this, [this] { startRun(); });

    connect(action("aboutm"), &QAction::triggered, this, [this] { emit aboutWindowRequested(kAboutIntervalFromMenu); });
    connect(action("exitm"), &QAction::triggered, this, [this] {
        if (ports_.zipWriter)
            ports_.zipWriter->requestAbort();
        QApplication::processEvents();
        close();
    });

    // From the keyboard the pop-up opens over the control that has the focus.
    auto* popupKey = new QAction(this);
    popupKey->setObjectName("popupKey");
    popupKey->setShortcuts({QKeySequence(Qt::Key_Menu), QKeySequence(Qt::SHIFT | Qt::Key_F10)});
    popupKey->setShortcutContext(Qt::WindowShortcut);
    addAction(popupKey);
    connect(popupKey, &QAction::triggered, this, &Form1::openPopupAtFocus);

    for (const char* name : kPopupTargets) {
        QWidget* w = control<QWidget>(name);
        w->setProperty(kPopupTargetProperty, true);
        w->installEventFilter(this);
        popupTargets_.push_back(w);
    }
    wirePathTooltips();
}

void Form1::wirePathTooltips()
{
    for (const char* name : kPathPanels) {
        QWidget* w = control<QWidget>(name);
        w->setProperty(kPathPanelProperty, true);
        w->installEventFilter(this);
    }
}

void Form1::onListBarGroup(int group, int previous)
{
    if (group != previous)
        playProgramSound("whoosh.wav");
}

void Form1::onListBarItem(const QString& text)
{
    control<Marquee>("PVMarquee1")->hide();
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
        if (pageWidget(Page::About)->isVisibleTo(centralWidget())) {
            control<Marquee>("PVMarquee1")->show();
            return;
        }
        playProgramSound("type.wav");
        HideAllPages();
        ShowAboutPage();
    } else if (text == "Help") {
        if (ports_.launcher)
            ports_.launcher->openHelp(places_.helpFile().string(), "");
    }
}

bool Form1::openPopupOn(QWidget* target, QMouseEvent* event)
{
    // A press that reached this area from a control of its own (a button, a
    // text box) stays that control's business.
    QWidget* hit = target->childAt(event->position().toPoint());
    if (hit && !isPopupTarget(hit))
        return false;
    popup_->popup(event->globalPosition().toPoint());
    return true;
}

void Form1::openPopupAtFocus()
{
    QWidget* at = focusWidget();
    if (!at || !at->isVisible())
        at = centralWidget();
    popup_->popup(at->mapToGlobal(at->rect().center()));
}

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    auto* w = qobject_cast<QWidget*>(watched);
    if (!w)
        return QMainWindow::eventFilter(watched, event);

    if (event->type() == QEvent::MouseButtonPress && isPopupTarget(w)) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton)
            return openPopupOn(w, me);
        if (w->objectName() == "SSPanel7") {
            emit aboutWindowRequested(kAboutIntervalFromMark);
            return true;
        }
    }
    if (event->type() == QEvent::Enter && w->property(kPathPanelProperty).toBool())
        w->setToolTip(static_cast<QLabel*>(w)->text());
    return QMainWindow::eventFilter(watched, event);
}

} // namespace zarvo
