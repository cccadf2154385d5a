#pragma once
// The list bar: a column of groups, each a list of icon items. One group is
// open at a time; the headers of the groups above it sit at the top, those
// below it at the bottom, its items in between.
//
// The bar is one stop of the Tab order: the arrow keys (and Home, End) move
// among its headers and the open group's items, Enter or Space chooses.
// Its face is the palette's dark colour, its captions the palette's text
// colour that reads best on it.

#include <QIcon>
#include <QString>
#include <QWidget>
#include <map>
#include <vector>

class QAbstractButton;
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
    // The header or item that Tab brings the focus to.
    QAbstractButton* tabStop() const { return tabStop_; }

signals:
    // A header was clicked; previous is the group open before.
    void groupClick(int group, int previous);
    // An item was clicked; its caption.
    void itemClick(const QString& text);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Group {
        QString key;
        QPushButton* header = nullptr;
        std::vector<QToolButton*> items;
    };
    void onHeaderClicked(int group);
    void arrange();
    void applyColours();
    void colourItem(QToolButton* item) const;
    // The headers and the open group's items, top to bottom.
    std::vector<QAbstractButton*> keyOrder() const;
    void setTabStop(QAbstractButton* button);
    bool moveFocus(QAbstractButton* from, int key);
    void takeKeys(QAbstractButton* button);

    std::vector<Group> groups_;
    std::map<QString, QToolButton*> itemsByKey_;
    int current_ = 0;
    QAbstractButton* tabStop_ = nullptr;
    bool colouring_ = false;
};

// The contrast ratio of two colours, 1 to 21 (WCAG's measure of legibility).
double contrastRatio(const QColor& a, const QColor& b);

} // namespace zarvo
