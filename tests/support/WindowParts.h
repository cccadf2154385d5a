#pragma once
// The main window with the full types of its pages and their controls, for
// tests that reach a page's controls by their objectNames.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QWindow>
#include <stdexcept>
#include <string>

#include "shell/BevelPanel.h"
#include "shell/ListBar.h"
#include "shell/MainWindow.h"
#include "shell/Marquee.h"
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
Control* part(const QWidget* within, const char* name)
{
    auto* control = within->findChild<Control*>(QString::fromLatin1(name));
    if (!control)
        throw std::logic_error("no control " + std::string(name) + " in " + within->objectName().toStdString());
    return control;
}

// The pointer comes onto the widget (a path panel sets its tooltip then).
inline void enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

} // namespace zarvo
