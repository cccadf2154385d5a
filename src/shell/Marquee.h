#pragma once
// The scrolling banner of the about page: a line of text that moves from
// right to left. A picture tag "<IMG n>" in the text shows picture n
// (1-based) in its place.

#include <QPixmap>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <vector>

namespace zarvo {

class Marquee : public QWidget {
    Q_OBJECT
public:
    explicit Marquee(const QString& objectName, QWidget* parent);

    void setText(const QString& text);
    QString text() const { return text_; }
    void addPicture(const QPixmap& picture);

    // One piece of the text: plain text, or a picture number.
    struct Piece {
        QString text;
        int picture = 0; // 1-based; 0 for text
        bool operator==(const Piece&) const = default;
    };
    static std::vector<Piece> parse(const QString& text);

    bool isScrolling() const { return timer_.isActive(); }
    int offset() const { return offset_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void step();
    int contentWidth() const;
    int pieceWidth(const Piece& piece) const;

    QString text_;
    std::vector<Piece> pieces_;
    std::vector<QPixmap> pictures_;
    QTimer timer_;
    int offset_ = 0; // left edge of the content, from the widget's left
};

} // namespace zarvo
