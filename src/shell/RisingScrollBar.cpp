#include "shell/RisingScrollBar.h"

#include <QPainter>
#include <QStyleOptionFocusRect>

namespace zarvo {

RisingScrollBar::RisingScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
    // Drawn upside down; the wheel already follows the drawing, the arrow
    // and trough steps are turned round below, the keys are right as they are.
    setInvertedAppearance(true);
    setInvertedControls(false);
    // A value the user sets, not a view's scrolling: it takes the focus.
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractSlider::actionTriggered, this, &RisingScrollBar::mirrorStep);
}

void RisingScrollBar::keyPressEvent(QKeyEvent* event)
{
    fromKeyboard_ = true;
    QScrollBar::keyPressEvent(event);
    fromKeyboard_ = false;
}

void RisingScrollBar::paintEvent(QPaintEvent* event)
{
    QScrollBar::paintEvent(event);
    if (!hasFocus())
        return;
    QPainter painter(this);
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    focus.backgroundColor = palette().color(QPalette::Window);
    style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
}

void RisingScrollBar::mirrorStep(int action)
{
    if (fromKeyboard_)
        return;
    // The position already moved (and was clamped); the value has not yet.
    switch (action) {
    case SliderSingleStepAdd:
        setSliderPosition(value() - singleStep());
        break;
    case SliderSingleStepSub:
        setSliderPosition(value() + singleStep());
        break;
    case SliderPageStepAdd:
        setSliderPosition(value() - pageStep());
        break;
    case SliderPageStepSub:
        setSliderPosition(value() + pageStep());
        break;
    default:
        break;
    }
}

} // namespace zarvo
