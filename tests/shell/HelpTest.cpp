#include <QAction>
#include <QEnterEvent>
#include <QLabel>

#include "MainWindowFixture.h"
#include "shell/MakerLinks.h"

using namespace zarvo;

namespace {

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(MainWindowFixture, F1InATextBoxOpensTheHelpFile)
{
    window->showPage(Page::Diz);
    QWidget* box = part<QLineEdit>(dizPage(*window), "columnEdit");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(launcher.help, std::vector<std::string>{places.helpFile().string()});
    QTest::keyClick(box, Qt::Key_5);
    EXPECT_EQ(window->job().dizColumn(), "5");
    EXPECT_EQ(launcher.help.size(), 1u);
}

TEST_F(MainWindowFixture, HelpMenuOpensContentsIndexAndLinks)
{
    windowAction(*window, "helpContentsAction")->trigger();
    windowAction(*window, "helpIndexAction")->trigger();
    windowAction(*window, "webPageAction")->trigger();
    windowAction(*window, "emailAction")->trigger();
    const std::string help = places.helpFile().string();
    EXPECT_EQ(launcher.help, (std::vector<std::string>{help, help + "#index"}));
    EXPECT_EQ(launcher.urls, (std::vector<std::string>{kMakerWebAddress, makerMailUrl()}));
}

// Without an opener the window says so, naming the file or the address.
TEST_F(MainWindowFixture, HelpAndLinksThatCannotBeOpenedAreNamedInAnErrorBox)
{
    launcher.problem = "xdg-open is not installed (it comes with the package xdg-utils)";
    window->showPage(Page::Diz);
    QTest::keyClick(part<QLineEdit>(dizPage(*window), "columnEdit"), Qt::Key_F1);
    windowAction(*window, "helpIndexAction")->trigger();
    window->showPage(Page::About);
    QTest::mouseClick(part<BevelPanel>(aboutPage(*window), "webLinkPanel"), Qt::LeftButton);
    const auto cannotOpen = [this](const std::string& what) {
        return errorMessage("Cannot open " + what + ": " + launcher.problem, Icon::Exclamation);
    };
    EXPECT_EQ(dialogs.messages,
              (std::vector<Message>{cannotOpen(places.helpFile().string()), cannotOpen(places.helpFile().string()),
                                    cannotOpen(kMakerWebAddress)}));
}

TEST_F(MainWindowFixture, LinksTurnBlueOnEnterAndOpenOnClick)
{
    window->showPage(Page::About);
    auto* web = part<BevelPanel>(aboutPage(*window), "webLinkPanel");
    auto* mail = part<BevelPanel>(aboutPage(*window), "emailLinkPanel");
    EXPECT_EQ(web->text(), kMakerWebAddress);
    EXPECT_EQ(mail->text(), kMakerEmailAddress);

    for (QWidget* link : {web, mail}) {
        SCOPED_TRACE(link->objectName().toStdString());
        enter(link);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(0, 0, 0xC0));
        leave(link);
        EXPECT_EQ(link->palette().color(QPalette::WindowText), QColor(Qt::black));
    }

    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(mail, Qt::LeftButton);
    EXPECT_EQ(launcher.urls, (std::vector<std::string>{kMakerWebAddress, makerMailUrl()}));
}

TEST_F(MainWindowFixture, PathPanelsShowTheirPathAsTooltipOnEnter)
{
    struct Case {
        QWidget* panel;
        void (PackagingJob::*set)(const std::string&);
    };
    for (Case c : {Case{part<QWidget>(sourcePage(*window), "sourcePanel"), &PackagingJob::setSourcePath},
                   Case{part<QWidget>(dizPage(*window), "dizPanel"), &PackagingJob::setDizPath},
                   Case{part<QWidget>(nfoPage(*window), "nfoPanel"), &PackagingJob::setNfoPath},
                   Case{part<QWidget>(nfoPage(*window), "extraPanel"), &PackagingJob::setExtraPath},
                   Case{part<QWidget>(zipPage(*window), "zipFolderPanel"), &PackagingJob::setZipFolder}}) {
        const std::string name = c.panel->objectName().toStdString();
        const std::string path = "/a/long/path/for/" + name;
        (window->job().*c.set)(path);
        EXPECT_TRUE(c.panel->toolTip().isEmpty()) << name;
        enter(c.panel);
        EXPECT_EQ(c.panel->toolTip().toStdString(), path) << name;
    }
}
