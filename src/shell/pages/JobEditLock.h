#pragma once
// The controls of a page that edit the job, switched off while a run goes
// on and given back afterwards exactly as they were: one that was off
// before the run (Test without numbering) stays off.

#include <QPointer>
#include <QWidget>
#include <utility>
#include <vector>

namespace zarvo {

class JobEditLock {
public:
    // Switches the controls off, noting which were on; nothing when
    // already locked.
    void lock(const std::vector<QWidget*>& controls);
    // Each control as it was before lock.
    void unlock();
    bool locked() const { return locked_; }

private:
    std::vector<std::pair<QPointer<QWidget>, bool>> held_;
    bool locked_ = false;
};

} // namespace zarvo
