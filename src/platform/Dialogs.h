#pragma once
// The file dialog, the folder dialog and message boxes. The window gives the
// real ones; tests answer through a scripted implementation.

#include <functional>
#include <optional>
#include <string>

#include "platform/Message.h"

namespace zarvo {

struct FileDialogRequest {
    std::string fileName; // a pattern such as "*.rip", or the name offered
    std::string filter;   // "Script (*.rip)|*.rip|"
    int filterIndex = 0;
    std::string title;
    std::string initDir; // a folder, or a file path whose folder is meant; empty: home
    int flags = 4;
};

struct FolderDialogRequest {
    std::string prompt;
    std::string startFolder; // empty: none (the home folder heads the tree)
    // Raised when the highlighted folder changes; returns the new status
    // line, or nothing to leave it as it is.
    std::function<std::optional<std::string>(const std::string& path, const std::string& displayName)> selectionChanged;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;
    // The chosen path; nothing on Cancel. An empty text is a confirmed
    // dialog with no name.
    virtual std::optional<std::string> showOpen(const FileDialogRequest& request) = 0;
    virtual std::optional<std::string> showSave(const FileDialogRequest& request) = 0;
    // The chosen folder; nothing on Cancel or when no folder was highlighted.
    virtual std::optional<std::string> browseFolder(const FolderDialogRequest& request) = 0;
    // A modal message box; the button that closed it.
    virtual Button message(const Message& message) = 0;
};

} // namespace zarvo
