#pragma once
// Names on this system are bytes and need not be valid UTF-8. Qt reads text
// as UTF-8 and shows a replacement character for every byte it cannot read,
// and that text converted back no longer names the file. So what a control
// shows of a name is for the eye only: the job keeps the bytes, and a
// control's text is taken back only when it shows something else than the
// job holds (the user changed it).

#include <QString>
#include <string>

class QComboBox;

namespace zarvo {

QString shownBytes(const std::string& bytes);

// True when the control's text is what it shows of the bytes.
bool showsBytes(const QString& shown, const std::string& bytes);

// A path in a list: the item shows it and holds its bytes.
void addPathItem(QComboBox& list, const std::string& path);
std::string pathOfItem(const QComboBox& list, int index);
// -1 when no item holds the path.
int indexOfPath(const QComboBox& list, const std::string& path);

} // namespace zarvo
