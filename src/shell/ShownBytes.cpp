#include "shell/ShownBytes.h"

#include <QByteArray>
#include <QComboBox>

namespace zarvo {

QString shownBytes(const std::string& bytes)
{
    return QString::fromStdString(bytes);
}

bool showsBytes(const QString& shown, const std::string& bytes)
{
    return shown == shownBytes(bytes);
}

void addPathItem(QComboBox& list, const std::string& path)
{
    list.addItem(shownBytes(path), QByteArray::fromStdString(path));
}

std::string pathOfItem(const QComboBox& list, int index)
{
    return list.itemData(index).toByteArray().toStdString();
}

int indexOfPath(const QComboBox& list, const std::string& path)
{
    return list.findData(QByteArray::fromStdString(path));
}

} // namespace zarvo
