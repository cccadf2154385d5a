#include "shell/ListBar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace zarvo {

namespace {
constexpr int kHeaderHeight = 15;
constexpr int kItemHeight = 31;
constexpr int kIconSize = 16;

double channel(double c)
{
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const QColor& c)
{
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// An item of the bar. With the keyboard's focus it stands raised, as under
// the pointer, and is outlined in its captions' colour, which reads on the
// bar's face.
class ListBarItem : public QToolButton {
public:
    explicit ListBarItem(QWidget* parent)
        : QToolButton(parent)
    {
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter painter(this);
        QStyleOptionToolButton option;
        initStyleOption(&option);
        if (hasFocus())
            option.state |= QStyle::State_Raised | QStyle::State_MouseOver;
        painter.drawComplexControl(QStyle::CC_ToolButton, option);
        if (!hasFocus())
            return;
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1.0, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5), 2.0, 2.0);
    }
};

} // namespace

double contrastRatio(const QColor& a, const QColor& b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

ListBar::ListBar(const QString& objectName, QWidget* parent)
    : QWidget(parent)
{
    setObjectName(objectName);
    setAutoFillBackground(true);
    applyColours();
}

int ListBar::addGroup(const QString& key, const QString& caption)
{
    const int index = static_cast<int>(groups_.size());
    Group g;
    g.key = key;
    g.header = new QPushButton(caption, this);
    g.header->setObjectName(objectName() + "_group_" + key);
    takeKeys(g.header);
    connect(g.header, &QPushButton::clicked, this, [this, index] { onHeaderClicked(index); });
    groups_.push_back(g);
    arrange();
    return index;
}

void ListBar::addItem(int group, const QString& key, const QString& caption, const QIcon& icon)
{
    auto* b = new ListBarItem(this);
    b->setObjectName(objectName() + "_item_" + key);
    b->setText(caption);
    b->setIcon(icon);
    b->setIconSize(QSize(kIconSize, kIconSize));
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setAutoRaise(true);
    takeKeys(b);
    colourItem(b);
    connect(b, &QToolButton::clicked, this, [this, caption] { emit itemClick(caption); });
    groups_.at(static_cast<size_t>(group)).items.push_back(b);
    itemsByKey_[key] = b;
    // The first item is where Tab enters the bar.
    if (!tabStop_ || tabStop_ == groups_.front().header)
        setTabStop(b);
    arrange();
}

// A mouse click leaves the focus where it is; the keys reach the bar.
void ListBar::takeKeys(QAbstractButton* button)
{
    button->setFocusPolicy(Qt::NoFocus);
    button->installEventFilter(this);
    if (!tabStop_)
        setTabStop(button);
}

void ListBar::setTabStop(QAbstractButton* button)
{
    if (button == tabStop_)
        return;
    if (tabStop_)
        tabStop_->setFocusPolicy(Qt::NoFocus);
    tabStop_ = button;
    tabStop_->setFocusPolicy(Qt::TabFocus);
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
    const auto item = itemsByKey_.find(key);
    return item == itemsByKey_.end() ? nullptr : item->second;
}

void ListBar::onHeaderClicked(int group)
{
    const int previous = current_;
    setCurrentGroup(group);
    emit groupClick(group, previous);
}

std::vector<QAbstractButton*> ListBar::keyOrder() const
{
    std::vector<QAbstractButton*> order;
    for (int i = 0; i < groupCount(); ++i) {
        const Group& g = groups_[static_cast<size_t>(i)];
        order.push_back(g.header);
        if (i == current_)
            order.insert(order.end(), g.items.begin(), g.items.end());
    }
    return order;
}

bool ListBar::moveFocus(QAbstractButton* from, int key)
{
    const auto order = keyOrder();
    const auto at = std::find(order.begin(), order.end(), from);
    if (at == order.end())
        return false;
    const int here = static_cast<int>(at - order.begin());
    const int last = static_cast<int>(order.size()) - 1;
    int to = here;
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Left:
        to = std::max(0, here - 1);
        break;
    case Qt::Key_Down:
    case Qt::Key_Right:
        to = std::min(last, here + 1);
        break;
    case Qt::Key_Home:
        to = 0;
        break;
    case Qt::Key_End:
        to = last;
        break;
    default:
        return false;
    }
    QAbstractButton* next = order[static_cast<size_t>(to)];
    setTabStop(next);
    next->setFocus(Qt::TabFocusReason);
    return true;
}

bool ListBar::eventFilter(QObject* watched, QEvent* event)
{
    auto* button = qobject_cast<QAbstractButton*>(watched);
    if (!button)
        return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        setTabStop(button);
    } else if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->modifiers() & ~Qt::KeypadModifier)
            return false;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Space:
            if (!key->isAutoRepeat())
                button->click();
            return true;
        default:
            return moveFocus(button, key->key());
        }
    } else if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space) {
        return true; // chosen on the press already
    }
    return QWidget::eventFilter(watched, event);
}

void ListBar::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    arrange();
}

void ListBar::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange && !colouring_)
        applyColours();
}

// The face and the captions are set together: the palette's dark colour
// and whichever of its text colours reads best on it, on light and dark
// themes alike.
void ListBar::applyColours()
{
    colouring_ = true;
    const QPalette base = parentWidget() ? parentWidget()->palette() : QApplication::palette(this);
    QPalette p = palette();
    const QColor face = base.color(QPalette::Dark);
    p.setColor(QPalette::Window, face);
    QColor caption = base.color(QPalette::BrightText);
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Shadow, QPalette::Light})
        if (contrastRatio(base.color(role), face) > contrastRatio(caption, face))
            caption = base.color(role);
    p.setColor(QPalette::ButtonText, caption);
    setPalette(p);
    colouring_ = false;
    for (const Group& g : groups_)
        for (QToolButton* item : g.items)
            colourItem(item);
}

// The captions keep their colour while the pointer raises the item; the
// raised face moves away from the captions' colour, so they read as well.
void ListBar::colourItem(QToolButton* item) const
{
    const QColor face = palette().color(QPalette::Window);
    const QColor caption = palette().color(QPalette::ButtonText);
    QPalette p = item->palette();
    p.setColor(QPalette::ButtonText, caption);
    p.setColor(QPalette::Button, luminance(caption) < luminance(face) ? face.lighter(112) : face.darker(115));
    item->setPalette(p);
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
    // A hidden item cannot take the focus: Tab then comes to the open group's header.
    if (tabStop_ && tabStop_->isHidden() && n > 0)
        setTabStop(groups_[static_cast<size_t>(current_)].header);
}

} // namespace zarvo
