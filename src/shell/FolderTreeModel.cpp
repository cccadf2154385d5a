#include "shell/FolderTreeModel.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStyle>
#include <vector>

namespace zarvo {

struct FolderTreeModel::Node {
    enum class Kind { Folder, Home, Drive };

    QString path;
    QString name;
    Kind kind = Kind::Folder;
    Node* parent = nullptr;
    int row = 0;
    bool listed = false;
    std::vector<std::unique_ptr<Node>> children;

    Node* add(QString childPath, QString childName, Kind childKind)
    {
        auto child = std::make_unique<Node>();
        child->path = std::move(childPath);
        child->name = std::move(childName);
        child->kind = childKind;
        child->parent = this;
        child->row = static_cast<int>(children.size());
        children.push_back(std::move(child));
        return children.back().get();
    }
    QString pathOf(const QString& childName) const
    {
        return path.endsWith('/') ? path + childName : path + '/' + childName;
    }
};

namespace {

bool holds(const QString& place, const QString& path)
{
    if (path == place)
        return true;
    const QString prefix = place.endsWith('/') ? place : place + '/';
    return path.startsWith(prefix);
}

} // namespace

FolderTreeModel::FolderTreeModel(const QStringList& places, QObject* parent)
    : QAbstractItemModel(parent)
    , root_(std::make_unique<Node>())
{
    root_->listed = true;
    QStringList shown;
    for (const QString& place : places) {
        const QString path = QDir::cleanPath(place);
        if (path.isEmpty() || shown.contains(path) || !QFileInfo(path).isDir())
            continue;
        root_->add(path, path, shown.isEmpty() ? Node::Kind::Home : Node::Kind::Drive);
        shown.push_back(path);
    }
    const QString top = QDir::rootPath();
    if (!shown.contains(top))
        root_->add(top, top, Node::Kind::Drive);
}

FolderTreeModel::~FolderTreeModel() = default;

FolderTreeModel::Node* FolderTreeModel::nodeOf(const QModelIndex& index) const
{
    return index.isValid() ? static_cast<Node*>(index.internalPointer()) : root_.get();
}

QModelIndex FolderTreeModel::indexOfNode(const Node* node) const
{
    if (!node || node == root_.get())
        return {};
    return createIndex(node->row, 0, const_cast<Node*>(node));
}

QModelIndex FolderTreeModel::index(int row, int column, const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    if (column != 0 || row < 0 || row >= static_cast<int>(node->children.size()))
        return {};
    return indexOfNode(node->children[static_cast<size_t>(row)].get());
}

QModelIndex FolderTreeModel::parent(const QModelIndex& child) const
{
    if (!child.isValid())
        return {};
    return indexOfNode(nodeOf(child)->parent);
}

int FolderTreeModel::rowCount(const QModelIndex& parent) const
{
    if (parent.column() > 0)
        return 0;
    return static_cast<int>(nodeOf(parent)->children.size());
}

int FolderTreeModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant FolderTreeModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const Node* node = nodeOf(index);
    switch (role) {
    case Qt::DisplayRole:
        return node->name;
    case Qt::ToolTipRole:
        return node->path;
    case Qt::DecorationRole: {
        QStyle* style = QApplication::style();
        switch (node->kind) {
        case Node::Kind::Home:
            return style->standardIcon(QStyle::SP_DirHomeIcon);
        case Node::Kind::Drive:
            return style->standardIcon(QStyle::SP_DriveHDIcon);
        case Node::Kind::Folder:
            return style->standardIcon(QStyle::SP_DirIcon);
        }
        return {};
    }
    default:
        return {};
    }
}

bool FolderTreeModel::hasChildren(const QModelIndex& parent) const
{
    const Node* node = nodeOf(parent);
    // A folder not yet opened may hold folders.
    return !node->listed || !node->children.empty();
}

bool FolderTreeModel::canFetchMore(const QModelIndex& parent) const
{
    return !nodeOf(parent)->listed;
}

void FolderTreeModel::fetchMore(const QModelIndex& parent)
{
    list(nodeOf(parent));
}

void FolderTreeModel::list(Node* node)
{
    if (node->listed)
        return;
    node->listed = true;
    const QFileInfoList folders =
        QDir(node->path)
            .entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase | QDir::LocaleAware);
    if (folders.isEmpty())
        return;
    beginInsertRows(indexOfNode(node), 0, static_cast<int>(folders.size()) - 1);
    for (const QFileInfo& folder : folders)
        node->add(node->pathOf(folder.fileName()), folder.fileName(), Node::Kind::Folder);
    endInsertRows();
}

FolderTreeModel::Node* FolderTreeModel::childNamed(Node* node, const QString& name)
{
    list(node);
    for (const auto& child : node->children)
        if (child->name == name)
            return child.get();
    const QString path = node->pathOf(name);
    if (!QFileInfo(path).isDir())
        return nullptr;
    const int row = static_cast<int>(node->children.size());
    beginInsertRows(indexOfNode(node), row, row);
    Node* child = node->add(path, name, Node::Kind::Folder);
    endInsertRows();
    return child;
}

QString FolderTreeModel::filePath(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->path : QString();
}

QString FolderTreeModel::displayName(const QModelIndex& index) const
{
    return index.isValid() ? nodeOf(index)->name : QString();
}

QModelIndex FolderTreeModel::indexOf(const QString& path)
{
    const QString wanted = QDir::cleanPath(path);
    if (wanted.isEmpty() || !QFileInfo(wanted).isDir())
        return {};
    Node* place = nullptr;
    for (const auto& top : root_->children)
        if (holds(top->path, wanted) && (!place || top->path.size() > place->path.size()))
            place = top.get();
    if (!place)
        return {};
    Node* node = place;
    for (const QString& name : wanted.mid(place->path.size()).split('/', Qt::SkipEmptyParts)) {
        node = childNamed(node, name);
        if (!node)
            return {};
    }
    return indexOfNode(node);
}

} // namespace zarvo
