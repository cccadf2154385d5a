#include "shell/FolderDialog.h"

#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFocusEvent>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "shell/FolderTreeModel.h"

namespace zarvo {

namespace {

// A tree view that does not make its first item current when it takes the
// focus: with nothing highlighted, OK must not pick the first folder.
class FolderTree : public QTreeView {
public:
    explicit FolderTree(QWidget* parent)
        : QTreeView(parent)
    {
    }

protected:
    void focusInEvent(QFocusEvent* event) override
    {
        const bool hadCurrent = currentIndex().isValid();
        QTreeView::focusInEvent(event);
        if (!hadCurrent && !selectionModel()->hasSelection())
            selectionModel()->clearCurrentIndex();
    }
};

} // namespace

FolderDialog::FolderDialog(const FolderDialogRequest& request, const QStringList& places, QWidget* parent)
    : QDialog(parent)
    , request_(request)
{
    setObjectName("folderDialog");
    setWindowTitle("Browse for Folder");
    resize(360, 420);

    promptLabel_ = new QLabel(QString::fromStdString(request.prompt), this);
    promptLabel_->setObjectName("promptLabel");
    status_ = new QLabel(this);
    status_->setObjectName("statusLabel");

    model_ = new FolderTreeModel(places, this);
    tree_ = new FolderTree(this);
    tree_->setObjectName("folderTree");
    tree_->setModel(model_);
    tree_->header()->hide();
    tree_->setUniformRowHeights(true);
    tree_->setSelectionMode(QAbstractItemView::SingleSelection);

    pathEdit_ = new QLineEdit(this);
    pathEdit_->setObjectName("pathEdit");
    pathEdit_->setPlaceholderText("Type a folder's path");
    auto* typedFolders = new QFileSystemModel(this);
    typedFolders->setObjectName("typedFolders");
    typedFolders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    typedFolders->setRootPath(QDir::rootPath());
    auto* completer = new QCompleter(typedFolders, this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    pathEdit_->setCompleter(completer);
    connect(pathEdit_, &QLineEdit::returnPressed, this, [this] {
        if (goToTypedPath())
            accept();
    });

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    newFolderButton_ = buttons->addButton("New folder", QDialogButtonBox::ActionRole);
    newFolderButton_->setObjectName("newFolderButton");
    // Enter in the typed path goes to that folder, not to OK.
    for (QAbstractButton* button : buttons->buttons())
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(newFolderButton_, &QPushButton::clicked, this, &FolderDialog::askNewFolder);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel_);
    layout->addWidget(status_);
    layout->addWidget(tree_, 1);
    layout->addWidget(pathEdit_);
    layout->addWidget(buttons);

    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FolderDialog::onHighlight);

    if (!request.startFolder.empty()) {
        start_ = model_->indexOf(QString::fromStdString(request.startFolder));
        if (start_.isValid()) {
            for (QModelIndex up = start_.parent(); up.isValid(); up = up.parent())
                tree_->expand(up);
            tree_->expand(start_);
            tree_->setCurrentIndex(start_);
        }
    }
}

void FolderDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only now does the tree know how much of it can be seen.
    if (start_.isValid())
        tree_->scrollTo(start_, QAbstractItemView::PositionAtCenter);
}

QString FolderDialog::chosenFolder() const
{
    const QModelIndexList selected = tree_->selectionModel()->selectedIndexes();
    return selected.isEmpty() ? QString() : model_->filePath(selected.first());
}

QString FolderDialog::statusLine() const
{
    return status_->text();
}

void FolderDialog::highlight(const QModelIndex& index)
{
    for (QModelIndex up = index.parent(); up.isValid(); up = up.parent())
        tree_->expand(up);
    tree_->setCurrentIndex(index);
    tree_->scrollTo(index);
}

bool FolderDialog::goToTypedPath()
{
    const QString typed = pathEdit_->text().trimmed();
    const QModelIndex index = typed.isEmpty() ? QModelIndex() : model_->indexOf(QDir::cleanPath(typed));
    if (!index.isValid()) {
        status_->setText("There is no folder " + typed);
        return false;
    }
    highlight(index);
    return true;
}

bool FolderDialog::makeFolder(const QString& name)
{
    const QString inside = chosenFolder();
    if (inside.isEmpty()) {
        status_->setText("Highlight the folder to make the new folder in");
        return false;
    }
    const QString path = QDir(inside).filePath(name);
    if (name.contains('/') || name == "." || name == "..") {
        status_->setText("A folder's name cannot be " + name);
        return false;
    }
    if (QFileInfo::exists(path)) {
        status_->setText(name + " is already there");
        return false;
    }
    // A folder of the user's, made as the user's own tools make one.
    if (!QDir(inside).mkdir(name)) {
        status_->setText("Cannot make the folder " + path);
        return false;
    }
    highlight(model_->indexOf(path));
    return true;
}

void FolderDialog::askNewFolder()
{
    QInputDialog ask(this);
    ask.setObjectName("newFolderName");
    ask.setWindowTitle("New folder");
    ask.setLabelText("Name of the new folder:");
    ask.setTextValue("New folder");
    if (ask.exec() == QDialog::Accepted && !ask.textValue().trimmed().isEmpty())
        makeFolder(ask.textValue().trimmed());
}

void FolderDialog::onHighlight()
{
    const QModelIndexList selected = tree_->selectionModel()->selectedIndexes();
    const QModelIndex current = selected.isEmpty() ? QModelIndex() : selected.first();
    if (current.isValid())
        pathEdit_->setText(model_->filePath(current));
    if (!request_.selectionChanged)
        return;
    const std::string path = model_->filePath(current).toStdString();
    const std::string name = model_->displayName(current).toStdString();
    if (auto line = request_.selectionChanged(path, name))
        status_->setText(QString::fromStdString(*line));
}

} // namespace zarvo
