#pragma once
// The main window with the full types of its pages and their controls, for
// tests that reach the controls through the pages' members.

#include <QAbstractButton>
#include <QApplication>
#include <QEnterEvent>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>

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

// The pointer comes onto the widget (a path panel sets its tooltip then).
inline void enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

} // namespace zarvo
