// F1, the Help menu and the list bar's help; the About page's links.

#include <QAction>
#include <QApplication>
#include <QKeyEvent>

#include "job/LaunchOutcome.h"
#include "shell/MainWindow.h"
#include "shell/MakerLinks.h"
#include "shell/pages/AboutPage.h"

namespace zarvo {

namespace {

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

} // namespace

void MainWindow::connectHelp()
{
    qApp->installEventFilter(new HelpKeyFilter(this, [this] { openHelpAt(""); }));
    connect(helpContentsAction, &QAction::triggered, this, [this] { openHelpAt(""); });
    connect(helpIndexAction, &QAction::triggered, this, [this] { openHelpAt("index"); });
    connect(webPageAction, &QAction::triggered, this, [this] { openUrl(kMakerWebAddress); });
    connect(emailAction, &QAction::triggered, this, [this] { openUrl(makerMailUrl()); });
    aboutPage->connectControls();
}

void MainWindow::openHelpAt(const std::string& anchor)
{
    if (ports_.launcher)
        applyOutcome(OutcomeOfLaunch(places_.helpFile().string(),
                                     ports_.launcher->openHelp(places_.helpFile().string(), anchor)));
}

void MainWindow::openUrl(const std::string& url)
{
    if (ports_.launcher)
        applyOutcome(OutcomeOfLaunch(url, ports_.launcher->openUrl(url)));
}

} // namespace zarvo
