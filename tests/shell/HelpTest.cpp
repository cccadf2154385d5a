#include <QAction>
#include <QEnterEvent>
#include <QLabel>

#include "Form1Fixture.h"
#include "shell/MakerLinks.h"

using namespace zarvo;

namespace {

void enter(QWidget* w)
{
    QEnterEvent e(QPointF(2, 2), w->mapToGlobal(QPointF(2, 2)), w->mapToGlobal(QPointF(2, 2)));
    QApplication::sendEvent(w, &e);
}

void leave(QWidget* w)
{
    QEvent e(QEvent::Leave);
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST_F(Form1Fixture, F1InATextBoxOpensTheHelpFile)
{
    window->showPage(Page::Diz);
    QWidget* box = control<QWidget>("Text2");
    box->setFocus();
    QTest::keyClick(box, Qt::Key_F1);
    EXPECT_EQ(launcher.help, std::vector<std::string>{places.helpFile().string()});
    QTest::keyClick(box, Qt::Key_5);
    EXPECT_EQ(window->job().dizColumn(), "5");
    EXPECT_EQ(launcher.help.size(), 1u);
}

TEST_F(Form1Fixture, HelpMenuOpensContentsIndexAndLinks)
{
    window->action("contents")->trigger();
    window->action("indexm")->trigger();
    window->action("webm")->trigger();
    window->action("emailm")->trigger();
    const std::string help = places.helpFile().string();
    EXPECT_EQ(launcher.help, (std::vector<std::string>{help, help + "#index"}));
    EXPECT_EQ(launcher.urls,
              (std::vector<std::string>{kMakerWebAddress, std::string("mailto:") + kMakerEmailAddress}));
}

TEST_F(Form1Fixture, LinksTurnBlueOnEnterAndOpenOnClick)
{
    window->showPage(Page::About);
    auto* web = control<QLabel>("SSPanel11");
    auto* mail = control<QLabel>("SSPanel10");
    EXPECT_EQ(web->text(), kMakerWebAddress);
    EXPECT_EQ(mail->text(), kMakerEmailAddress);

    enter(web);
    EXPECT_EQ(web->palette().color(QPalette::WindowText), QColor(0, 0, 0xC0));
    leave(web);
    EXPECT_EQ(web->palette().color(QPalette::WindowText), QColor(Qt::black));

    QTest::mouseClick(web, Qt::LeftButton);
    QTest::mouseClick(mail, Qt::LeftButton);
    EXPECT_EQ(launcher.urls,
              (std::vector<std::string>{kMakerWebAddress, std::string("mailto:") + kMakerEmailAddress}));
}

TEST_F(Form1Fixture, PathPanelsShowTheirPathAsTooltipOnEnter)
{
    struct Case { const char* panel; void (PackagingJob::*set)(const std::string&); };
    for (Case c : {Case{"SSPanel8", &PackagingJob::setSourcePath}, Case{"SSPanel2", &PackagingJob::setDizPath},
                   Case{"SSPanel3", &PackagingJob::setNfoPath}, Case{"SSPanel4", &PackagingJob::setExtraPath},
                   Case{"SSPanel5", &PackagingJob::setZipFolder}}) {
        const std::string path = std::string("/a/long/path/for/") + c.panel;
        (window->job().*c.set)(path);
        QWidget* panel = control<QWidget>(c.panel);
        EXPECT_TRUE(panel->toolTip().isEmpty()) << c.panel;
        enter(panel);
        EXPECT_EQ(panel->toolTip().toStdString(), path) << c.panel;
    }
}
