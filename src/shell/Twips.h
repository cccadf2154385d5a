#pragma once
// Places of the window are designed in twips; 15 twips make a pixel.

#include <QPoint>

namespace zarvo {

constexpr int kTwipsPerPixel = 15;

constexpr int twipsToPixels(int twips)
{
    return (twips + kTwipsPerPixel / 2) / kTwipsPerPixel;
}

constexpr QPoint twipsPoint(int left, int top)
{
    return QPoint(twipsToPixels(left), twipsToPixels(top));
}

} // namespace zarvo
