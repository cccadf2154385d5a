#include "shell/SplashPicture.h"

#include <QFont>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace zarvo {

namespace {

// The plate fits the window (278 x 312) that shows the picture's top left.
QPainterPath shieldPath(const QRectF& r)
{
    QPainterPath p;
    const qreal notch = r.width() * 0.08;
    p.moveTo(r.left(), r.top() + notch);
    p.quadTo(r.left() + r.width() * 0.25, r.top() + notch * 0.2, r.center().x(), r.top());
    p.quadTo(r.right() - r.width() * 0.25, r.top() + notch * 0.2, r.right(), r.top() + notch);
    p.lineTo(r.right(), r.top() + r.height() * 0.52);
    p.cubicTo(r.right(), r.top() + r.height() * 0.80, r.center().x() + r.width() * 0.20, r.top() + r.height() * 0.92,
              r.center().x(), r.bottom());
    p.cubicTo(r.center().x() - r.width() * 0.20, r.top() + r.height() * 0.92, r.left(), r.top() + r.height() * 0.80,
              r.left(), r.top() + r.height() * 0.52);
    p.closeSubpath();
    return p;
}

QImage drawPicture()
{
    QImage image(kSplashPictureSize, QImage::Format_RGB32);
    image.fill(kSplashSurround);
    const QRectF outer(10, 6, 258, 298);
    const QRectF inner = outer.adjusted(9, 9, -9, -11);
    const QPainterPath plate = shieldPath(outer);
    {
        QPainter painter(&image);
        // The outer edge is drawn without smoothing, so that every pixel
        // is either surround or plate.
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillPath(plate, QColor(120, 78, 10));

        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setClipPath(plate);
        QLinearGradient gold(inner.topLeft(), inner.bottomRight());
        gold.setColorAt(0.0, QColor(255, 236, 140));
        gold.setColorAt(0.45, QColor(226, 178, 40));
        gold.setColorAt(1.0, QColor(150, 104, 16));
        painter.fillPath(shieldPath(inner), gold);
        painter.setPen(QPen(QColor(255, 246, 190), 2));
        painter.drawPath(shieldPath(inner.adjusted(4, 4, -4, -5)));

        // The name in the upper half.
        QFont name("DejaVu Serif");
        name.setPixelSize(40);
        name.setBold(true);
        painter.setFont(name);
        const QRectF nameBox(outer.left(), outer.top() + 60, outer.width(), 60);
        painter.setPen(QColor(255, 244, 200));
        painter.drawText(nameBox.translated(1.5, 1.5), Qt::AlignCenter, QStringLiteral("Zarvo32"));
        painter.setPen(QColor(92, 52, 4));
        painter.drawText(nameBox, Qt::AlignCenter, QStringLiteral("Zarvo32"));

        // A dark band under the version text.
        painter.fillRect(QRectF(inner.left(), 196, inner.width(), 26), QColor(110, 20, 10));
        painter.setPen(QPen(QColor(255, 230, 120), 1));
        painter.drawLine(QPointF(inner.left(), 196), QPointF(inner.right(), 196));
        painter.drawLine(QPointF(inner.left(), 222), QPointF(inner.right(), 222));
    }
    // A palette of 256 colours; the surround keeps its exact blue.
    QImage indexed = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither | Qt::AvoidDither);
    return indexed;
}

} // namespace

const QImage& splashPicture()
{
    static const QImage picture = drawPicture();
    return picture;
}

QRegion splashOutline(const QSize& windowSize)
{
    const QImage visible = splashPicture().copy(QRect(QPoint(0, 0), windowSize)).convertToFormat(QImage::Format_RGB32);
    // Row by row, the runs of plate pixels.
    QRegion outline;
    for (int y = 0; y < visible.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(visible.constScanLine(y));
        int x = 0;
        while (x < visible.width()) {
            while (x < visible.width() && row[x] == kSplashSurround)
                ++x;
            const int start = x;
            while (x < visible.width() && row[x] != kSplashSurround)
                ++x;
            if (x > start)
                outline += QRect(start, y, x - start, 1);
        }
    }
    return outline;
}

} // namespace zarvo
