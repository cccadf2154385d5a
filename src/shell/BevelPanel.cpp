/*
 * Turns a label into a framed panel that reports text changes, clicks and the pointer's coming and
 * going as signals. A mouse click is put together from a press and a release that share pressed_;
 * a key press emits the same signal once a focus policy is set.
 */
#include "shell/BevelPanel.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionFocusRect>

namespace zarvo {

BevelPanel::BevelPanel(QWidget* parent, Bevel bevel)
    : QLabel(parent)
{
    setFrameShape(QFrame::Panel);
    setFrameShadow(bevel == Bevel::Raised ? QFrame::Raised : QFrame::Sunken);
    setLineWidth(1);
    setMargin(1);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void BevelPanel::setText(const QString& text)
{
    // An unchanged text emits nothing, so two sides bound to each other stop after one round.
    if (text == QLabel::text())
        return;
    QLabel::setText(text);
    emit textChanged(text);
}

void BevelPanel::mousePressEvent(QMouseEvent* event)
{
    pressed_ = event->button();
    QLabel::mousePressEvent(event);
}

void BevelPanel::mouseReleaseEvent(QMouseEvent* event)
{
    const bool inside = rect().contains(event->position().toPoint());
    // Dragging off the panel before letting go cancels the click, and so does releasing another
    // button than the one last pressed.
    if (inside && event->button() == pressed_)
        emit clicked(event->button());
    pressed_ = Qt::NoButton;
    QLabel::mouseReleaseEvent(event);
}

void BevelPanel::enterEvent(QEnterEvent* event)
{
    emit entered();
    QLabel::enterEvent(event);
}

void BevelPanel::leaveEvent(QEvent* event)
{
    emit left();
    QLabel::leaveEvent(event);
}

void BevelPanel::setClickableByKeyboard()
{
    setFocusPolicy(Qt::TabFocus);
}

void BevelPanel::keyPressEvent(QKeyEvent* event)
{
    const bool click = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space;
    // Enter on the number pad carries KeypadModifier, so that one is let through; with Ctrl, Alt
    // or Shift, or while a key is held down and repeats, the key goes on to QLabel.
    if (focusPolicy() != Qt::NoFocus && click && !event->isAutoRepeat() &&
        !(event->modifiers() & ~Qt::KeypadModifier)) {
        emit clicked(Qt::LeftButton);
        return;
    }
    QLabel::keyPressEvent(event);
}

void BevelPanel::paintEvent(QPaintEvent* event)
{
    QLabel::paintEvent(event);
    QPainter painter(this);
    paintFocus(painter);
}

void BevelPanel::paintFocus(QPainter& painter) const
{
    if (!hasFocus())
        return;
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.rect = contentsRect();
    focus.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

} // namespace zarvo
