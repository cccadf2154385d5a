#pragma once
// A vertical scroll bar with its maximum at the top: the up arrow, the
// trough above the handle, the Up key and the wheel turned up all raise
// the value. It is a stop of the Tab order and shows when it has the focus.

#include <QScrollBar>

namespace zarvo {

class RisingScrollBar : public QScrollBar {
    Q_OBJECT
public:
    explicit RisingScrollBar(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void mirrorStep(int action);
    bool fromKeyboard_ = false;
};

} // namespace zarvo
