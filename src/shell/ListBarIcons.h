#pragma once
// The list bar's item icons, drawn at run time.

#include <QIcon>
#include <QString>

namespace zarvo {

// The icon of the list-bar item with this key ("Source", "Skip", "Diz",
// "Nfo", "Zip", "Zarvo!", "Help", "About").
QIcon listBarIcon(const QString& key);

// The banner's first picture.
QPixmap bannerPicture();

} // namespace zarvo
