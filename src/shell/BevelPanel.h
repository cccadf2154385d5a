#pragma once
// A 3D panel with a caption: the title panel, the path panels, the size
// panel, the maker's mark and the two links. Its caption is its text;
// setText tells listeners, so a panel that holds a job field can be bound
// both ways.

#include <QLabel>

class QPainter;

namespace zarvo {

class BevelPanel : public QLabel {
    Q_OBJECT
public:
    enum class Bevel { Raised, Inset };

    explicit BevelPanel(QWidget* parent, Bevel bevel = Bevel::Inset);

    // Hides QLabel::setText so that every caption change is announced.
    void setText(const QString& text);
    // A panel that acts on a click (a link): Tab brings the focus to it,
    // and Enter or Space clicks it as the left button does.
    void setClickableByKeyboard();

signals:
    void textChanged(const QString& text);
    void clicked(Qt::MouseButton button);
    void entered();
    void left();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // The dotted focus frame, drawn over what the panel painted.
    void paintFocus(QPainter& painter) const;

private:
    Qt::MouseButton pressed_ = Qt::NoButton;
};

} // namespace zarvo
