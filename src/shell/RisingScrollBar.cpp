#include "shell/RisingScrollBar.h"

namespace zarvo {

RisingScrollBar::RisingScrollBar(QWidget* parent)
    : QScrollBar(Qt::Vertical, parent)
{
    // Drawn upside down; the wheel already follows the drawing, the arrow
    // and trough steps are turned round below, the keys are right as they are.
    setInvertedAppearance(true);
    setInvertedControls(false);
    connect(this, &QAbstractSlider::actionTriggered, this, &RisingScrollBar::mirrorStep);
}

void RisingScrollBar::keyPressEvent(QKeyEvent* event)
{
    fromKeyboard_ = true;
    QScrollBar::keyPressEvent(event);
    fromKeyboard_ = false;
}

void RisingScrollBar::mirrorStep(int action)
{
    if (fromKeyboard_)
        return;
    // The position already moved (and was clamped); the value has not yet.
    switch (action) {
    case SliderSingleStepAdd: setSliderPosition(value() - singleStep()); break;
    case SliderSingleStepSub: setSliderPosition(value() + singleStep()); break;
    case SliderPageStepAdd: setSliderPosition(value() - pageStep()); break;
    case SliderPageStepSub: setSliderPosition(value() + pageStep()); break;
    default: break;
    }
}

} // namespace zarvo
