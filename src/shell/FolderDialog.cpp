#include "shell/FolderDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLabel>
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

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(promptLabel_);
    layout->addWidget(status_);
    layout->addWidget(tree_, 1);
    layout->addWidget(buttons);

    connect(tree_->selectionModel(), &QItemSelectionModel::selectionChanged, this, &FolderDialog::onHighlight);

    {
        const QString startFolder =
            request.startFolder.empty() ? QDir::homePath() : QString::fromStdString(request.startFolder);
        start_ = model_->indexOf(startFolder);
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

void FolderDialog::onHighlight()
{
    if (!request_.selectionChanged)
        return;
    const QModelIndexList selected = tree_->selectionModel()->selectedIndexes();
    const QModelIndex current = selected.isEmpty() ? QModelIndex() : selected.first();
    const std::string path = model_->filePath(current).toStdString();
    const std::string name = model_->displayName(current).toStdString();
    if (auto line = request_.selectionChanged(path, name))
        status_->setText(QString::fromStdString(*line));
}

} // namespace zarvo
