#pragma once
// A path panel that shows a long path by its two ends, so that the
// folder's own name stays in sight; text() keeps the whole path, and the
// cut is made again whenever the panel's width changes.

#include "shell/BevelPanel.h"

namespace zarvo {

class ElidedPathLabel : public BevelPanel {
    Q_OBJECT
public:
    explicit ElidedPathLabel(QWidget* parent, Bevel bevel = Bevel::Inset);

    // The text as painted at the current width: the path's start and its
    // last name, or cut in the middle when the last name alone is too long.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace zarvo
