#include "shell/pages/PageControls.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace zarvo {

namespace {

void tabStopAt(QRadioButton* chosen)
{
    for (auto* option : chosen->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        option->setFocusPolicy(option == chosen ? Qt::StrongFocus : Qt::ClickFocus);
}

} // namespace

void makePage(QWidget* page, const char* name, QPoint at, int height)
{
    named(page, name, QRect(at, QSize(kPageWidth, height)));
    page->hide();
}

QGroupBox* makeFrame(QWidget* parent, const char* name, const QString& title, const QRect& place)
{
    return named(new QGroupBox(title, parent), name, place);
}

QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place, Qt::Alignment align)
{
    auto* label = named(new QLabel(text, parent), name, place);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    return label;
}

QPushButton* makeButton(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* button = named(new QPushButton(caption, parent), name, place);
    // Return and Enter press the focused button, as Space does; outside a
    // dialog a push button takes them only when it is an auto-default one.
    button->setAutoDefault(true);
    return button;
}

QRadioButton* makeOption(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    auto* option = named(new QRadioButton(caption, parent), name, place);
    QObject::connect(option, &QRadioButton::toggled, option, [option](bool on) {
        if (on)
            tabStopAt(option);
    });
    return option;
}

QCheckBox* makeCheck(QWidget* parent, const char* name, const QString& caption, const QRect& place)
{
    return named(new QCheckBox(caption, parent), name, place);
}

QLineEdit* makeLineEdit(QWidget* parent, const char* name, const QRect& place)
{
    return named(new QLineEdit(parent), name, place);
}

BevelPanel* makePanel(QWidget* parent, const char* name, const QRect& place, BevelPanel::Bevel bevel)
{
    return named(new BevelPanel(parent, bevel), name, place);
}

ElidedPathLabel* makePathPanel(QWidget* parent, const char* name, const QRect& place)
{
    return named(new ElidedPathLabel(parent), name, place);
}

FileRow makeFileRow(QWidget* frame, const QString& caption, const char* captionName, const char* panelName)
{
    return FileRow{
        makeLabel(frame, captionName, caption, QRect(8, 6, 200, 14)),
        makePathPanel(frame, panelName, QRect(8, 22, 236, 20)),
        makeButton(frame, "browseButton", "&Browse", QRect(8, 48, 72, 22)),
        makeButton(frame, "createButton", "&Create", QRect(90, 48, 72, 22)),
        makeButton(frame, "editButton", "&Edit", QRect(172, 48, 72, 22)),
    };
}

} // namespace zarvo
