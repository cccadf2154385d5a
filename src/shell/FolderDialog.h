#pragma once
// The folder dialog: a prompt, the folder tree, a status line under the
// prompt, a typed path, New folder and OK/Cancel. The tree offers the
// places (the home folder and the drives) at its top, then the whole tree.
// The start folder is opened, highlighted and in view; without one nothing
// is highlighted and the home folder heads the tree. Every change of the
// highlighted folder is reported to the request's selectionChanged, whose
// answer becomes the status line.

#include <QDialog>
#include <QPersistentModelIndex>
#include <QStringList>

#include "platform/Dialogs.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

namespace zarvo {

class FolderTreeModel;

class FolderDialog : public QDialog {
    Q_OBJECT
public:
    FolderDialog(const FolderDialogRequest& request, const QStringList& places, QWidget* parent);

    // The highlighted folder's full path; empty when none is highlighted.
    QString chosenFolder() const;
    QString statusLine() const;
    QLabel* promptLabel() const { return promptLabel_; }
    QLabel* statusLabel() const { return status_; }
    QTreeView* folderTree() const { return tree_; }
    FolderTreeModel* folders() const { return model_; }
    QLineEdit* pathEdit() const { return pathEdit_; }
    QPushButton* newFolderButton() const { return newFolderButton_; }

    // Opens and highlights the typed folder; false (and the status line
    // says so) when there is no such folder.
    bool goToTypedPath();
    // Makes the folder name inside the highlighted folder and highlights
    // it; false (and the status line says why) when it cannot.
    bool makeFolder(const QString& name);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void onHighlight();
    void highlight(const QModelIndex& index);
    void askNewFolder();

    FolderDialogRequest request_;
    QLabel* promptLabel_ = nullptr;
    QLabel* status_ = nullptr;
    FolderTreeModel* model_ = nullptr;
    QTreeView* tree_ = nullptr;
    QLineEdit* pathEdit_ = nullptr;
    QPushButton* newFolderButton_ = nullptr;
    QPersistentModelIndex start_;
};

} // namespace zarvo
