#include "shell/SSPanel.h"

#include <QMouseEvent>

namespace zarvo {

SSPanel::SSPanel(const QString& objectName, QWidget* parent, Bevel bevel)
    : QLabel(parent)
{
    setObjectName(objectName);
    setFrameShape(QFrame::Panel);
    setFrameShadow(bevel == Bevel::Raised ? QFrame::Raised : QFrame::Sunken);
    setLineWidth(1);
    setMargin(1);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void SSPanel::setText(const QString& text)
{
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    emit textChanged(text);
}

void SSPanel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button();
    QLabel::mousePressEvent(event);
}

void SSPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    if (inside && event->button() == pressed_)
        emit clicked(event->button());
    pressed_ = Qt::NoButton;
    QLabel::mouseReleaseEvent(event);
}

void SSPanel::enterEvent(QEnterEvent* event)
{
    emit entered();
    QLabel::enterEvent(event);
}

void SSPanel::leaveEvent(QEvent* event)
{
    emit left();
    QLabel::leaveEvent(event);
}

} // namespace zarvo
