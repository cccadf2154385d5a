#pragma once
// The window's file dialog, folder dialog and message boxes.

#include "platform/Dialogs.h"
#include "platform/DriveInfo.h"

class QWidget;

namespace zarvo {

class QtDialogs : public Dialogs {
public:
    // Dialogs are modal to this window (may be null).
    explicit QtDialogs(QWidget* owner = nullptr)
        : owner_(owner)
    {
    }
    void setOwner(QWidget* owner) { owner_ = owner; }
    // The folder dialog offers these drives (the home folder first) at the
    // top of its tree.
    void setDrives(DriveInfo* drives) { drives_ = drives; }

    std::optional<std::string> showOpen(const FileDialogRequest& request) override;
    std::optional<std::string> showSave(const FileDialogRequest& request) override;
    std::optional<std::string> browseFolder(const FolderDialogRequest& request) override;
    Button message(const Message& message) override;

private:
    std::optional<std::string> showFileDialog(const FileDialogRequest& request, bool save);
    QWidget* owner_;
    DriveInfo* drives_ = nullptr;
};

// "Script (*.rip)|*.rip|" as a Qt name filter: "Script (*.rip)".
std::string qtNameFilter(const std::string& filter);
// The folder a dialog starts in: initDir itself, or the folder of a file
// path; the home folder when initDir is empty.
std::string startFolderOf(const std::string& initDir);

} // namespace zarvo
