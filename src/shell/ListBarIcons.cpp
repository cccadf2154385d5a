#include "shell/ListBarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPolygon>

namespace zarvo {

namespace {

constexpr int kSize = 32; // drawn at twice the shown size, scaled down

void drawFolder(QPainter& p)
{
    p.setBrush(QColor(230, 190, 60));
    p.setPen(QPen(QColor(120, 90, 20), 1.5));
    p.drawRect(3, 9, 26, 19);
    p.drawRect(3, 5, 11, 5);
}

void drawSkip(QPainter& p)
{
    p.setPen(QPen(QColor(200, 20, 20), 4));
    p.setBrush(Qt::white);
    p.drawEllipse(4, 4, 24, 24);
    p.drawLine(9, 9, 23, 23);
}

void drawDocument(QPainter& p, const QColor& paper)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(paper);
    p.drawRect(7, 3, 18, 26);
    p.setPen(QPen(QColor(60, 60, 160), 2));
    for (int y = 9; y <= 24; y += 5)
        p.drawLine(10, y, 22, y);
}

void drawInfo(QPainter& p)
{
    p.setPen(QPen(QColor(0, 80, 160), 2));
    p.setBrush(QColor(200, 225, 255));
    p.drawEllipse(3, 3, 26, 26);
    p.setBrush(QColor(0, 80, 160));
    p.drawEllipse(14, 8, 4, 4);
    p.drawRect(14, 14, 4, 10);
}

void drawZip(QPainter& p)
{
    p.setPen(QPen(Qt::black, 1.5));
    p.setBrush(QColor(190, 140, 90));
    p.drawRect(4, 6, 24, 22);
    p.setPen(QPen(QColor(230, 230, 230), 2));
    for (int y = 8; y <= 24; y += 4) {
        p.drawLine(14, y, 16, y);
        p.drawLine(16, y + 2, 18, y + 2);
    }
}

void drawBolt(QPainter& p)
{
    QPolygon bolt;
    bolt << QPoint(19, 2) << QPoint(7, 18) << QPoint(15, 18) << QPoint(11, 30) << QPoint(25, 12) << QPoint(17, 12)
         << QPoint(22, 2);
    p.setPen(QPen(QColor(140, 80, 0), 1.5));
    p.setBrush(QColor(255, 210, 0));
    p.drawPolygon(bolt);
}

void drawQuestion(QPainter& p)
{
    p.setPen(QPen(QColor(0, 120, 0), 2));
    p.setBrush(QColor(210, 250, 210));
    p.drawEllipse(3, 3, 26, 26);
    QFont f("Sans");
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRect(3, 3, 26, 26), Qt::AlignCenter, "?");
}

void drawStar(QPainter& p)
{
    QPolygon star;
    star << QPoint(16, 2) << QPoint(20, 12) << QPoint(30, 12) << QPoint(22, 19) << QPoint(25, 30) << QPoint(16, 23)
         << QPoint(7, 30) << QPoint(10, 19) << QPoint(2, 12) << QPoint(12, 12);
    p.setPen(QPen(QColor(150, 100, 0), 1.5));
    p.setBrush(QColor(255, 230, 80));
    p.drawPolygon(star);
}

} // namespace

QIcon listBarIcon(const QString& key)
{
    QPixmap pix(kSize, kSize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    if (key == "Source")
        drawFolder(p);
    else if (key == "Skip")
        drawSkip(p);
    else if (key == "Diz")
        drawDocument(p, Qt::white);
    else if (key == "Nfo")
        drawInfo(p);
    else if (key == "Zip")
        drawZip(p);
    else if (key == "Zarvo!")
        drawBolt(p);
    else if (key == "Help")
        drawQuestion(p);
    else if (key == "About")
        drawStar(p);
    p.end();
    return QIcon(pix);
}

QPixmap bannerPicture()
{
    QPixmap pix(kSize, kSize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    drawBolt(p);
    p.end();
    return pix;
}

} // namespace zarvo
