#pragma once
// The list bar: a column of groups, each a list of icon items. One group is
// open at a time; the headers of the groups above it sit at the top, those
// below it at the bottom, its items in between.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <vector>

class QPushButton;
class QToolButton;

namespace zarvo {

class ListBar : public QWidget {
    Q_OBJECT
public:
    explicit ListBar(const QString& objectName, QWidget* parent);

    // Returns the group's index.
    int addGroup(const QString& key, const QString& caption);
    void addItem(int group, const QString& key, const QString& caption, const QIcon& icon);

    int currentGroup() const { return current_; }
    void setCurrentGroup(int group);
    int groupCount() const { return static_cast<int>(groups_.size()); }

    // The header button of a group and the button of an item (by key).
    QPushButton* groupButton(int group) const;
    QToolButton* itemButton(const QString& key) const;

signals:
    // A header was clicked; previous is the group open before.
    void groupClick(int group, int previous);
    // An item was clicked; its caption.
    void itemClick(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Group {
        QString key;
        QPushButton* header = nullptr;
        std::vector<QToolButton*> items;
    };
    void onHeaderClicked(int group);
    void arrange();

    std::vector<Group> groups_;
    int current_ = 0;
};

} // namespace zarvo
