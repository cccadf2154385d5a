#pragma once
// A vertical scroll bar with its maximum at the top: the up arrow, the
// trough above the handle, the Up key and the wheel turned up all raise
// the value.

#include <QScrollBar>

namespace zarvo {

class RisingScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit RisingScrollBar(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void mirrorStep(int action);
    bool fromKeyboard_ = false;
};

} // namespace zarvo
