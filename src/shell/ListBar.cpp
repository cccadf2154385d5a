#include "shell/ListBar.h"

#include <QPushButton>
#include <QToolButton>

namespace zarvo {

namespace {
constexpr int kHeaderHeight = 15;
constexpr int kItemHeight = 31;
constexpr int kIconSize = 16;
} // namespace

ListBar::ListBar(const QString& objectName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, p.color(QPalette::Dark));
    setPalette(p);
}

int ListBar::addGroup(const QString& key, const QString& caption)
{
    const int index = static_cast<int>(groups_.size());
    Group g;
    g.key = key;
    g.header = new QPushButton(caption, this);
    g.header->setObjectName(objectName() + "_group_" + key);
    g.header->setFocusPolicy(Qt::NoFocus);
    connect(g.header, &QPushButton::clicked, this, [this, index] { onHeaderClicked(index); });
    groups_.push_back(g);
    arrange();
    return index;
}

void ListBar::addItem(int group, const QString& key, const QString& caption, const QIcon& icon)
{
    auto* b = new QToolButton(this);
    b->setObjectName(objectName() + "_item_" + key);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(kIconSize, kIconSize));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    b->setFocusPolicy(Qt::NoFocus);
    // White text on the bar's dark face, also while the pointer raises the item.
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, Qt::white);
    p.setColor(QPalette::Button, palette().color(QPalette::Window).darker(115));
    b->setPalette(p);
    connect(b, &QToolButton::clicked, this, [this, caption] { emit itemClick(caption); });
    groups_.at(static_cast<size_t>(group)).items.push_back(b);
    arrange();
}

void ListBar::setCurrentGroup(int group)
{
    if (group < 0 || group >= groupCount() || group == current_)
        return;
    current_ = group;
    arrange();
}

QPushButton* ListBar::groupButton(int group) const
{
    return groups_.at(static_cast<size_t>(group)).header;
}

QToolButton* ListBar::itemButton(const QString& key) const
{
    return findChild<QToolButton*>(objectName() + "_item_" + key);
}

void ListBar::onHeaderClicked(int group)
{
    const int previous = current_;
    setCurrentGroup(group);
    emit groupClick(group, previous);
}

void ListBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ListBar::arrange()
{
    const int n = groupCount();
    const int w = width();
    int top = 0;
    for (int i = 0; i <= current_ && i < n; ++i) {
        groups_[static_cast<size_t>(i)].header->setGeometry(0, top, w, kHeaderHeight);
        top += kHeaderHeight;
    }
    int bottom = height();
    for (int i = n - 1; i > current_; --i) {
        bottom -= kHeaderHeight;
        groups_[static_cast<size_t>(i)].header->setGeometry(0, bottom, w, kHeaderHeight);
    }
    for (int i = 0; i < n; ++i) {
        const bool open = i == current_;
        int y = top + 2;
        for (QToolButton* item : groups_[static_cast<size_t>(i)].items) {
            item->setVisible(open);
            if (open) {
                item->setGeometry(2, y, w - 4, kItemHeight);
                y += kItemHeight + 1;
            }
        }
    }
}

} // namespace zarvo
