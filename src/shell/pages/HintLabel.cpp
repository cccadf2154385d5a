#include "shell/pages/HintLabel.h"

#include <QFontMetrics>
#include <QPainter>
#include <QStringList>

namespace zarvo {

namespace {

bool beginsPath(const QString& word)
{
    return word.startsWith(QLatin1Char('/'));
}

// The last word of the path that begins at words[first]: the last one
// before the next path that holds a '/'.
qsizetype pathEnd(const QStringList& words, qsizetype first)
{
    qsizetype end = first;
    for (qsizetype i = first + 1; i < words.size() && !beginsPath(words[i]); ++i)
        if (words[i].contains(QLatin1Char('/')))
            end = i;
    return end;
}

// Words and paths, each to stay on one line.
QStringList unbreakablePieces(const QString& line)
{
    const QStringList words = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QStringList pieces;
    for (qsizetype i = 0; i < words.size(); ++i) {
        const qsizetype last = beginsPath(words[i]) ? pathEnd(words, i) : i;
        pieces.push_back(words.mid(i, last - i + 1).join(QLatin1Char(' ')));
        i = last;
    }
    return pieces;
}

} // namespace

QString LaidOutLines(const QString& text, const QFontMetrics& metrics, int width)
{
    QStringList lines;
    for (const QString& given : text.split(QLatin1Char('\n'))) {
        QString line;
        for (QString piece : unbreakablePieces(given)) {
            if (metrics.horizontalAdvance(piece) > width)
                piece = metrics.elidedText(piece, Qt::ElideMiddle, width);
            const QString longer = line.isEmpty() ? piece : line + QLatin1Char(' ') + piece;
            if (line.isEmpty() || metrics.horizontalAdvance(longer) <= width) {
                line = longer;
            } else {
                lines.push_back(line);
                line = piece;
            }
        }
        lines.push_back(line);
    }
    return lines.join(QLatin1Char('\n'));
}

HintLabel::HintLabel(QWidget* parent)
    : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

QString HintLabel::laidOutText() const
{
    return LaidOutLines(text(), fontMetrics(), contentsRect().width());
}

void HintLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setFont(font());
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect(), static_cast<int>(alignment()), laidOutText());
}

} // namespace zarvo
