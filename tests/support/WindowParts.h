#pragma once
// The main window with the full types of its pages and their controls, for
// tests that reach the window's parts and a page's controls by their
// objectNames.

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <stdexcept>
#include <string>
#include <vector>

#include "shell/BevelPanel.h"
#include "shell/FinishReleaseDialog.h"
#include "shell/ListBar.h"
#include "shell/MainWindow.h"
#include "shell/Marquee.h"
#include "shell/ReleasePreviewDialog.h"
#include "shell/RisingScrollBar.h"
#include "shell/pages/AboutPage.h"
#include "shell/pages/DizPage.h"
#include "shell/pages/NfoPage.h"
#include "shell/pages/ProgressPage.h"
#include "shell/pages/SkipPage.h"
#include "shell/pages/SourcePage.h"
#include "shell/pages/ZipPage.h"

namespace zarvo {

// The title as the desktop shows it: Qt's "[*]" made the star of an edited
// job, or nothing. The window must have been shown.
inline QString shownTitle(const QWidget& window)
{
    return window.windowHandle() ? window.windowHandle()->title() : QString();
}

// The control of that objectName and type inside the page (or any widget).
// One that is not there fails the test at once, not at the first use.
template <class Control>
Control* part(const QObject* within, const char* name)
{
    auto* control = within->findChild<Control*>(QString::fromLatin1(name));
    if (!control)
        throw std::logic_error("no control " + std::string(name) + " in " + within->objectName().toStdString());
    return control;
}

// The window's parts, by the objectNames the window gives them.
inline QWidget* clientArea(const MainWindow& w)
{
    return part<QWidget>(&w, "clientArea");
}
inline ListBar* listBar(const MainWindow& w)
{
    return part<ListBar>(&w, "listBar");
}
inline BevelPanel* titlePanel(const MainWindow& w)
{
    return part<BevelPanel>(&w, "titlePanel");
}
inline BevelPanel* logoPanel(const MainWindow& w)
{
    return part<BevelPanel>(&w, "logoPanel");
}
inline SourcePage* sourcePage(const MainWindow& w)
{
    return part<SourcePage>(&w, "sourcePage");
}
inline SkipPage* skipPage(const MainWindow& w)
{
    return part<SkipPage>(&w, "skipPage");
}
inline DizPage* dizPage(const MainWindow& w)
{
    return part<DizPage>(&w, "dizPage");
}
inline NfoPage* nfoPage(const MainWindow& w)
{
    return part<NfoPage>(&w, "nfoPage");
}
inline ZipPage* zipPage(const MainWindow& w)
{
    return part<ZipPage>(&w, "zipPage");
}
inline ProgressPage* progressPage(const MainWindow& w)
{
    return part<ProgressPage>(&w, "progressPage");
}
inline AboutPage* aboutPage(const MainWindow& w)
{
    return part<AboutPage>(&w, "aboutPage");
}
// The dialogs are made when first asked for.
inline ReleasePreviewDialog* previewDialog(const MainWindow& w)
{
    return part<ReleasePreviewDialog>(&w, "releasePreviewDialog");
}
inline FinishReleaseDialog* finishDialog(const MainWindow& w)
{
    return part<FinishReleaseDialog>(&w, "finishReleaseDialog");
}
inline QMenu* fileMenu(const MainWindow& w)
{
    return part<QMenu>(&w, "fileMenu");
}
inline QMenu* helpMenu(const MainWindow& w)
{
    return part<QMenu>(&w, "helpMenu");
}
inline QMenu* popupMenu(const MainWindow& w)
{
    return part<QMenu>(&w, "popupMenu");
}
// A menu's item or a key, by name ("openScriptAction").
inline QAction* windowAction(const MainWindow& w, const char* name)
{
    return part<QAction>(&w, name);
}

// The File menu's recent scripts, &1 the newest, hidden ones too.
inline std::vector<QAction*> recentScriptActions(const MainWindow& w)
{
    std::vector<QAction*> actions;
    while (auto* a = w.findChild<QAction*>(QString("recentScriptAction%1").arg(actions.size() + 1)))
        actions.push_back(a);
    return actions;
}

// The pointer comes onto the widget (a path panel sets its tooltip then).
inline void enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

} // namespace zarvo
