#pragma once
// Making a page's controls: each gets its objectName (the member's name)
// and its place in pixels inside its frame.

#include <QPoint>
#include <QRect>
#include <QString>

#include "shell/BevelPanel.h"
#include "shell/ElidedPathLabel.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace zarvo {

// Every page has the same width; the window places it.
inline constexpr int kPageWidth = 252;

template <class W>
W* named(W* widget, const char* name, const QRect& place)
{
    widget->setObjectName(QString::fromLatin1(name));
    widget->setGeometry(place);
    return widget;
}

// A page starts hidden, at its place in the window's client area.
void makePage(QWidget* page, const char* name, QPoint at, int height);
QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& title, const QRect& place);
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place,
                  Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter);
// Return, Enter and Space press it when it has the focus.
QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place);
// Tab comes into a group of options at the chosen one; the arrows move
// within the group.
QRadioButton* makeOption(QWidget* parent, const char* name, const QString& caption, const QRect& place);
QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, const QRect& place);
QLineEdit* makeLineEdit(QWidget* parent, const char* name, const QRect& place);
BevelPanel* makePanel(QWidget* parent, const char* name, const QRect& place,
                      BevelPanel::Bevel bevel = BevelPanel::Bevel::Inset);
// A panel that shows a path, cut in its middle when it is too long.
ElidedPathLabel* makePathPanel(QWidget* parent, const char* name, const QRect& place);

// The top of the diz and nfo pages: a caption, the panel showing the chosen
// file and its Browse, Create and Edit buttons.
struct FileRow {
    QLabel* captionLabel;
    BevelPanel* panel;
    QPushButton* browseButton;
    QPushButton* createButton;
    QPushButton* editButton;
};
FileRow makeFileRow(QWidget* frame, const QString& caption, const char* captionName, const char* panelName);

} // namespace zarvo
