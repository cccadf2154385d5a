#include "shell/pages/JobEditLock.h"

namespace zarvo {

void JobEditLock::lock(const std::vector<QWidget*>& controls)
{
    if (locked_)
        return;
    locked_ = true;
    held_.clear();
    for (QWidget* control : controls) {
        // The control's own switch, not what a switched-off page makes of it.
        held_.emplace_back(control, !control->testAttribute(Qt::WA_ForceDisabled));
        control->setEnabled(false);
    }
}

void JobEditLock::unlock()
{
    if (!locked_)
        return;
    locked_ = false;
    for (const auto& [control, wasOn] : held_)
        if (control)
            control->setEnabled(wasOn);
    held_.clear();
}

} // namespace zarvo
