#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "Form1Fixture.h"
#include "shell/Twips.h"

using namespace zarvo;

namespace {

class PopupMenu : public Form1Fixture {
protected:
    void TearDown() override { window->popupMenu()->hide(); }

    void choose(const char* actionName)
    {
        QMenu* menu = window->popupMenu();
        QAction* a = window->action(actionName);
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }
};

// An empty spot of a page (no control there).
QPoint emptySpot(QWidget* page)
{
    return QPoint(page->width() - 4, page->height() - 4);
}

} // namespace

TEST_F(PopupMenu, HasTheItemsInOrder)
{
    QStringList texts;
    for (QAction* a : window->popupMenu()->actions())
        texts << (a->isSeparator() ? "-" : a->objectName() + "=" + a->text());
    EXPECT_EQ(texts.join(","), "source=&Source,skip=S&kip,diz=&Diz,nfo=&Nfo,zip=&Zip,-,zarvo=&Zarvo");
    EXPECT_EQ(window->popupMenu()->objectName(), "Menu");
    EXPECT_EQ(window->popupMenu()->title(), "menu");
}

TEST_F(PopupMenu, RightPressOnAPageThenZipShowsTheZipPageSilently)
{
    QWidget* page = control<QWidget>("Picture1");
    QTest::mouseClick(page, Qt::RightButton, {}, QPoint(page->width() - 2, page->height() - 2));
    ASSERT_TRUE(window->popupMenu()->isVisible());
    choose("zip");
    EXPECT_EQ(window->currentPage(), Page::Zip);
    EXPECT_EQ(control<QWidget>("Picture6")->pos(), twipsPoint(1190, 680));
    EXPECT_EQ(control<QWidget>("Picture6")->pos(), QPoint(79, 45));
    EXPECT_EQ(window->title(), " Zip");
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(PopupMenu, OpensOnEveryListedAreaAndNotOnOtherButtons)
{
    window->showPage(Page::Nfo);
    for (const char* name : {"Frame4", "Label7", "SSPanel3", "SSPanel1", "client"}) {
        QWidget* w = control<QWidget>(name);
        const QPoint at = std::string(name) == "client" ? QPoint(336, 242) : QPoint(2, 2);
        QTest::mouseClick(w, Qt::RightButton, {}, at);
        EXPECT_TRUE(window->popupMenu()->isVisible()) << name;
        window->popupMenu()->hide();
    }
    QTest::mouseClick(control<QWidget>("Frame4"), Qt::LeftButton, {}, emptySpot(control<QWidget>("Frame4")));
    EXPECT_FALSE(window->popupMenu()->isVisible());
    QTest::mouseClick(control<QPushButton>("Command8"), Qt::RightButton);
    EXPECT_FALSE(window->popupMenu()->isVisible());
}

TEST_F(PopupMenu, ZarvoStartsTheRun)
{
    QWidget* page = control<QWidget>("Picture1");
    QTest::mouseClick(page, Qt::RightButton, {}, emptySpot(page));
    // The run's first check finds no source and opens its page.
    choose("zarvo");
    EXPECT_EQ(window->currentPage(), Page::Source);
    EXPECT_EQ(window->title(), " Source");
}

TEST_F(PopupMenu, MakersMarkOpensTheAboutWindowOnOtherButtons)
{
    std::vector<int> intervals;
    QObject::connect(window.get(), &Form1::aboutWindowRequested, [&](int ms) { intervals.push_back(ms); });
    QTest::mouseClick(control<QWidget>("SSPanel7"), Qt::LeftButton);
    EXPECT_EQ(intervals, std::vector<int>{2000});
    EXPECT_FALSE(window->popupMenu()->isVisible());
    QTest::mouseClick(control<QWidget>("SSPanel7"), Qt::RightButton);
    EXPECT_TRUE(window->popupMenu()->isVisible());
    EXPECT_EQ(intervals.size(), 1u);
    window->action("aboutm")->trigger();
    EXPECT_EQ(intervals, (std::vector<int>{2000, 4000}));
}
