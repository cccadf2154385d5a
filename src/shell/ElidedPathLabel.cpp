/*
 * Paints a path cut to the panel's width while text() stays whole; the cut is worked out in each
 * paint, so nothing has to be kept in step with a resize.
 */
#include "shell/ElidedPathLabel.h"

#include <QPainter>
#include <QStyle>

namespace zarvo {

ElidedPathLabel::ElidedPathLabel(QWidget* parent, Bevel bevel)
    : BevelPanel(parent, bevel)
{
}

QString ElidedPathLabel::shownText() const
{
    QString whole = text();
    const QFontMetrics metrics = fontMetrics();
    const int room = contentsRect().width() - 2 * margin();
    if (metrics.horizontalAdvance(whole) <= room)
        return whole;
    // The last name whole, the cut made in the folders before it.
    const qsizetype slash = whole.lastIndexOf('/');
    // For "/home/user/set" the name is "/set" and only "/home/user" is shortened; with no slash,
    // or just a leading one, the middle cut below serves.
    if (slash > 0) {
        const QString name = whole.mid(slash);
        const QString start =
            metrics.elidedText(whole.left(slash), Qt::ElideRight, room - metrics.horizontalAdvance(name));
        // A start of one character, such as a lone ellipsis, says nothing about the folders.
        if (start.size() > 1)
            return start + name;
    }
    return metrics.elidedText(whole, Qt::ElideMiddle, room);
}

void ElidedPathLabel::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    // QLabel's own painting would draw the uncut text, so frame, text and focus are drawn here.
    drawFrame(&painter);
    const QRect room = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, room, static_cast<int>(alignment()), palette(), isEnabled(), shownText(),
                          foregroundRole());
    paintFocus(painter);
}

} // namespace zarvo
