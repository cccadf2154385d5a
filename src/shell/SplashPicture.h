#pragma once
// The splash picture: a shield-shaped golden plate bearing the program's
// name, on a uniform pure blue surround that the window leaves out.

#include <QImage>
#include <QRegion>
#include <QSize>

namespace zarvo {

inline constexpr QRgb kSplashSurround = 0xff0000ff; // red 0, green 0, blue 255
inline constexpr QSize kSplashPictureSize{287, 323};

// Drawn once, in 256 colours.
const QImage& splashPicture();

// The part of a window of this size, drawn from the picture's top left,
// that is plate: every pixel that is not the surround.
QRegion splashOutline(const QSize& windowSize);

} // namespace zarvo
