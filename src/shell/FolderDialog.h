#pragma once
// The folder dialog: a prompt, the folder tree, a status line under the
// prompt and OK/Cancel. Every change of the highlighted folder is reported
// to the request's selectionChanged, whose answer becomes the status line.

#include <QDialog>

#include "platform/Dialogs.h"

class QFileSystemModel;
class QLabel;
class QTreeView;

namespace zarvo {

class FolderDialog : public QDialog {
    Q_OBJECT
public:
    FolderDialog(const FolderDialogRequest& request, QWidget* parent);

    // The highlighted folder's full path; empty when none is highlighted.
    QString chosenFolder() const;
    QString statusLine() const;
    QTreeView* tree() const { return tree_; }

private:
    void onHighlight();

    FolderDialogRequest request_;
    QLabel* status_ = nullptr;
    QFileSystemModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
};

} // namespace zarvo
