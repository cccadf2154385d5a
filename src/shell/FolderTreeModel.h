#pragma once
// The folder dialog's tree: the places at the top (the home folder, the
// drives, then the root of the whole tree), each with its folders below.
// A folder is listed when it is first opened, at once: rows never arrive
// later and push a folder that was put into view out of it again.

#include <QAbstractItemModel>
#include <QStringList>
#include <memory>

namespace zarvo {

class FolderTreeModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // places: shown by path, in this order, the first one as the home
    // folder; the root "/" follows unless it is among them. Places that are
    // no folder are left out.
    FolderTreeModel(const QStringList& places, QObject* parent);
    ~FolderTreeModel() override;

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = {}) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

    // The item's full path and the name the tree shows (a place's path).
    QString filePath(const QModelIndex& index) const;
    QString displayName(const QModelIndex& index) const;

    // The item of an existing folder, below the place that holds it most
    // closely; the folders on the way are listed (a hidden one is added).
    // Invalid for a path that is no folder.
    QModelIndex indexOf(const QString& path);

private:
    struct Node;
    Node* nodeOf(const QModelIndex& index) const;
    QModelIndex indexOfNode(const Node* node) const;
    void list(Node* node);
    Node* childNamed(Node* node, const QString& name);

    std::unique_ptr<Node> root_;
};

} // namespace zarvo
