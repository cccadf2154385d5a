// F1, the Help menu, the list bar's help and the maker's links.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include "shell/Form1.h"
#include "shell/MakerLinks.h"
#include "shell/SSPanel.h"

namespace zarvo {

namespace {

constexpr QRgb kLinkHover = 0x0000C0; // blue
constexpr QRgb kLinkNormal = 0x000000;

// The window sees every key before its controls: F1 anywhere in it opens
// the help file.
class HelpKeyFilter : public QObject {
public:
    HelpKeyFilter(QWidget* window, std::function<void()> openHelp)
        : QObject(window)
        , window_(window)
        , openHelp_(std::move(openHelp))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress || static_cast<QKeyEvent*>(event)->key() != Qt::Key_F1)
            return false;
        auto* w = qobject_cast<QWidget*>(watched);
        if (!w || w->window() != window_)
            return false;
        openHelp_();
        return true;
    }

private:
    QWidget* window_;
    std::function<void()> openHelp_;
};

void setLinkColour(SSPanel* link, QRgb colour)
{
    QPalette p = link->palette();
    p.setColor(QPalette::WindowText, QColor(colour));
    link->setPalette(p);
}

} // namespace

void Form1::wireHelp()
{
    auto openHelpAt = [this](const std::string& anchor) {
        if (ports_.launcher)
            ports_.launcher->openHelp(places_.helpFile().string(), anchor);
    };
    auto openUrl = [this](const std::string& url) {
        if (ports_.launcher)
            ports_.launcher->openUrl(url);
    };
    const std::string web = kMakerWebAddress;
    const std::string mail = std::string("mailto:") + kMakerEmailAddress;

    qApp->installEventFilter(new HelpKeyFilter(this, [openHelpAt] { openHelpAt(""); }));
    connect(action("contents"), &QAction::triggered, this, [openHelpAt] { openHelpAt(""); });
    connect(action("indexm"), &QAction::triggered, this, [openHelpAt] { openHelpAt("index"); });
    connect(action("webm"), &QAction::triggered, this, [openUrl, web] { openUrl(web); });
    connect(action("emailm"), &QAction::triggered, this, [openUrl, mail] { openUrl(mail); });

    for (auto [name, url] : {std::pair{"SSPanel11", web}, std::pair{"SSPanel10", mail}}) {
        SSPanel* link = control<SSPanel>(name);
        setLinkColour(link, kLinkNormal);
        connect(link, &SSPanel::entered, this, [link] { setLinkColour(link, kLinkHover); });
        connect(link, &SSPanel::left, this, [link] { setLinkColour(link, kLinkNormal); });
        connect(link, &SSPanel::clicked, this, [openUrl, url](Qt::MouseButton b) {
            if (b == Qt::LeftButton)
                openUrl(url);
        });
    }
}

} // namespace zarvo
