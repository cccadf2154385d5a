#include "shell/FolderDialog.h"

#include <QDialogButtonBox>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QLabel>
#include <QTreeView>
#include <QVBoxLayout>

namespace zarvo {

FolderDialog::FolderDialog(const FolderDialogRequest& request, QWidget* parent)
    : QDialog(parent)
    , request_(request)
{
    setObjectName("BrowseDialog1");
    setWindowTitle("Browse for Folder");
    resize(360, 420);

    auto* prompt = new QLabel(QString::fromStdString(request.prompt), this);
    prompt->setObjectName("prompt");
    status_ = new QLabel(this);
    status_->setObjectName("status");

    model_ = new QFileSystemModel(this);
    model_->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    model_->setRootPath(QDir::rootPath());

    tree_ = new QTreeView(this);
    tree_->setObjectName("folders");
    tree_->setModel(model_);
    for (int column = 1; column < model_->columnCount(); ++column)
        tree_->hideColumn(column);
    tree_->header()->hide();
    tree_->setRootIndex(model_->index(QDir::rootPath()));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(prompt);
    layout->addWidget(status_);
    layout->addWidget(tree_, 1);
    layout->addWidget(buttons);

    connect(tree_->selectionModel(), &QItemSelectionModel::currentChanged, this, &FolderDialog::onHighlight);

    if (!request.startFolder.empty()) {
        const QModelIndex start = model_->index(QString::fromStdString(request.startFolder));
        if (start.isValid()) {
            tree_->setCurrentIndex(start);
            tree_->expand(start);
            tree_->scrollTo(start);
        }
    }
}

QString FolderDialog::chosenFolder() const
{
    const QModelIndex current = tree_->currentIndex();
    return current.isValid() ? model_->filePath(current) : QString();
}

QString FolderDialog::statusLine() const
{
    return status_->text();
}

void FolderDialog::onHighlight()
{
    if (!request_.selectionChanged)
        return;
    const QModelIndex current = tree_->currentIndex();
    const std::string path = current.isValid() ? model_->filePath(current).toStdString() : std::string();
    const std::string name = current.isValid() ? model_->fileName(current).toStdString() : std::string();
    if (auto line = request_.selectionChanged(path, name))
        status_->setText(QString::fromStdString(*line));
}

} // namespace zarvo
