#include "shell/Marquee.h"

#include <QFontMetrics>
#include <QPainter>
#include <QRegularExpression>

namespace zarvo {

namespace {
constexpr int kStepPixels = 1;
constexpr int kStepMs = 30;
constexpr int kStartOffset = 4; // the text starts readable, then scrolls
} // namespace

Marquee::Marquee(const QString& objectName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(0, 0, 96));
    p.setColor(QPalette::WindowText, QColor(255, 255, 128));
    setPalette(p);
    timer_.setInterval(kStepMs);
    connect(&timer_, &QTimer::timeout, this, &Marquee::step);
}

std::vector<Marquee::Piece> Marquee::parse(const QString& text)
{
    static const QRegularExpression tag(QStringLiteral("<IMG\\s+(\\d+)>"), QRegularExpression::CaseInsensitiveOption);
    std::vector<Piece> pieces;
    qsizetype at = 0;
    auto it = tag.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedStart() > at)
            pieces.push_back({text.mid(at, m.capturedStart() - at), 0});
        pieces.push_back({QString(), m.captured(1).toInt()});
        at = m.capturedEnd();
    }
    if (at < text.size())
        pieces.push_back({text.mid(at), 0});
    return pieces;
}

void Marquee::setText(const QString& text)
{
    text_ = text;
    pieces_ = parse(text);
    offset_ = kStartOffset;
    update();
}

void Marquee::addPicture(const QPixmap& picture)
{
    pictures_.push_back(picture);
    update();
}

int Marquee::pieceWidth(const Piece& piece) const
{
    if (piece.picture == 0)
        return QFontMetrics(font()).horizontalAdvance(piece.text);
    if (piece.picture > static_cast<int>(pictures_.size()))
        return 0;
    const QPixmap& pic = pictures_[static_cast<size_t>(piece.picture - 1)];
    const int h = height() - 4;
    return pic.height() > 0 ? pic.width() * h / pic.height() : 0;
}

int Marquee::contentWidth() const
{
    int w = 0;
    for (const Piece& p : pieces_)
        w += pieceWidth(p);
    return w;
}

void Marquee::step()
{
    offset_ -= kStepPixels;
    if (offset_ < -contentWidth())
        offset_ = width();
    update();
}

void Marquee::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setPen(palette().color(QPalette::WindowText));
    int x = offset_;
    const int h = height() - 4;
    for (const Piece& piece : pieces_) {
        const int w = pieceWidth(piece);
        if (piece.picture == 0)
            p.drawText(QRect(x, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft, piece.text);
        else if (w > 0)
            p.drawPixmap(QRect(x, 2, w, h), pictures_[static_cast<size_t>(piece.picture - 1)]);
        x += w;
    }
}

void Marquee::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    timer_.start();
}

void Marquee::hideEvent(QHideEvent* event)
{
    timer_.stop();
    QWidget::hideEvent(event);
}

} // namespace zarvo
