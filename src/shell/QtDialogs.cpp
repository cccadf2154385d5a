#include "shell/QtDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QStringList>

#include "shell/FolderDialog.h"

namespace zarvo {

std::string qtNameFilter(const std::string& filter)
{
    const QStringList parts = QString::fromStdString(filter).split('|');
    if (parts.size() < 2)
        return filter;
    QString description = parts[0].trimmed();
    const QString pattern = parts[1].trimmed().replace(';', ' ');
    const qsizetype bracket = description.lastIndexOf('(');
    if (bracket > 0 && description.endsWith(')'))
        description = description.left(bracket).trimmed();
    return (description + " (" + pattern + ")").toStdString();
}

std::string startFolderOf(const std::string& initDir)
{
    if (initDir.empty())
        return QDir::homePath().toStdString();
    const QFileInfo info(QString::fromStdString(initDir));
    if (info.isDir())
        return initDir;
    return info.absolutePath().toStdString();
}

std::optional<std::string> QtDialogs::showFileDialog(const FileDialogRequest& r, bool save)
{
    QFileDialog dialog(owner_, QString::fromStdString(r.title));
    dialog.setObjectName("fileDialog");
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // Flags 4: no read-only box; the Save dialog does not ask before
    // replacing a file.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!r.filter.empty())
        dialog.setNameFilter(QString::fromStdString(qtNameFilter(r.filter)));
    const std::string start = startFolderOf(r.initDir);
    if (!start.empty())
        dialog.setDirectory(QString::fromStdString(start));
    const QString name = QString::fromStdString(r.fileName);
    if (!name.isEmpty() && !name.contains('*') && !name.contains('?'))
        dialog.selectFile(name);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    return chosen.isEmpty() ? std::string() : chosen.first().toStdString();
}

std::optional<std::string> QtDialogs::showOpen(const FileDialogRequest& request)
{
    return showFileDialog(request, false);
}

std::optional<std::string> QtDialogs::showSave(const FileDialogRequest& request)
{
    return showFileDialog(request, true);
}

std::optional<std::string> QtDialogs::browseFolder(const FolderDialogRequest& request)
{
    QStringList places;
    if (drives_)
        for (const std::string& drive : drives_->drives())
            places.push_back(QString::fromStdString(drive));
    FolderDialog dialog(request, places, owner_);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // OK with no folder highlighted chose nothing, as Cancel.
    const QString folder = dialog.chosenFolder();
    if (folder.isEmpty())
        return std::nullopt;
    return folder.toStdString();
}

Button QtDialogs::message(const Message& m)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (m.icon) {
    case Icon::None:
        break;
    case Icon::Stop:
        icon = QMessageBox::Critical;
        break;
    case Icon::Exclamation:
        icon = QMessageBox::Warning;
        break;
    case Icon::Information:
        icon = QMessageBox::Information;
        break;
    case Icon::Question:
        icon = QMessageBox::Question;
        break;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (m.buttons == Buttons::OkCancel)
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
    else if (m.buttons == Buttons::YesNo)
        buttons = QMessageBox::Yes | QMessageBox::No;
    else if (m.buttons == Buttons::SaveDiscardCancel)
        buttons = QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel;
    // Texts use CR (and CR LF) for line breaks.
    QString text = QString::fromStdString(m.text);
    text.replace("\r\n", "\n").replace('\r', '\n');
    QMessageBox box(icon, QString::fromStdString(m.title), text, buttons, owner_);
    switch (box.exec()) {
    case QMessageBox::Cancel:
        return Button::Cancel;
    case QMessageBox::Yes:
        return Button::Yes;
    case QMessageBox::No:
        return Button::No;
    case QMessageBox::Save:
        return Button::Save;
    case QMessageBox::Discard:
        return Button::Discard;
    default:
        if (m.buttons == Buttons::SaveDiscardCancel)
            return Button::Cancel;
        return m.buttons == Buttons::YesNo ? Button::No : Button::Ok;
    }
}

} // namespace zarvo
