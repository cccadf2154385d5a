/*
 * Exercises the window's popup menu with simulated mouse presses: which items it holds, which
 * areas open it, and what choosing an item does. The tests press the right button on an area and,
 * where an item is wanted, click it in the open menu through choose(). A scripted archiver takes
 * the place of a real one, so a run started from the menu can be checked by the command lines it
 * recorded.
 */
#include <QAction>
#include <QMenu>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ScriptedArchiver.h"
#include "shell/Twips.h"

using namespace zarvo;

namespace {

class PopupMenu : public MainWindowFixture {
protected:
    ProcessRunner* processRunner() override { return &runner; }
    // Some tests end with the menu still open; it is closed here while the window still exists.
    void TearDown() override { window->popupMenu->hide(); }

    // The menu must already be open. A failed assertion here leaves this helper, not the calling
    // test, so the caller's own checks still run.
    void choose(QAction* a)
    {
        QMenu* menu = window->popupMenu;
        ASSERT_TRUE(menu->isVisible());
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(a).center());
    }

    ScriptedArchiver runner;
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
    for (QAction* a : window->popupMenu->actions())
        texts << (a->isSeparator() ? "-" : a->objectName() + "=" + a->text());
    EXPECT_EQ(texts.join(","), "showSourceAction=&Source,showSkipAction=S&kip,showDizAction=&Diz,showNfoAction=&Nfo,"
                               "showZipAction=&Zip,-,startRunAction=&Zarvo");
    EXPECT_EQ(window->popupMenu->objectName(), "popupMenu");
    EXPECT_EQ(window->popupMenu->title(), "menu");
}

TEST_F(PopupMenu, RightPressOnAPageThenZipShowsTheZipPageSilently)
{
    QWidget* page = window->sourcePage;
    QTest::mouseClick(page, Qt::RightButton, {}, QPoint(page->width() - 2, page->height() - 2));
    ASSERT_TRUE(window->popupMenu->isVisible());
    choose(window->showZipAction);
    EXPECT_EQ(window->currentPage(), Page::Zip);
    EXPECT_EQ(window->zipPage->pos(), twipsPoint(1190, 680));
    // The same place in pixels, at fifteen twips to one: 1190 / 15 = 79.3 gives 79, and 680 / 15 =
    // 45.3 gives 45.
    EXPECT_EQ(window->zipPage->pos(), QPoint(79, 45));
    EXPECT_EQ(window->title(), " Zip");
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(PopupMenu, OpensOnEveryListedAreaAndNotOnOtherButtons)
{
    window->showPage(Page::Nfo);
    QWidget* frame = part<QWidget>(window->nfoPage, "nfoFrame");
    for (QWidget* w : std::initializer_list<QWidget*>{frame, part<QWidget>(window->nfoPage, "nfoCaptionLabel"),
                                                      part<QWidget>(window->nfoPage, "nfoPanel"), window->titlePanel,
                                                      window->clientArea}) {
        // The client area is 340 by 245, so its point lies near the bottom right corner; the
        // others are pressed near their top left.
        const QPoint at = w == window->clientArea ? QPoint(336, 242) : QPoint(2, 2);
        QTest::mouseClick(w, Qt::RightButton, {}, at);
        EXPECT_TRUE(window->popupMenu->isVisible()) << w->objectName().toStdString();
        // Closed again so that the next area has to open the menu itself.
        window->popupMenu->hide();
    }
    QTest::mouseClick(frame, Qt::LeftButton, {}, emptySpot(frame));
    EXPECT_FALSE(window->popupMenu->isVisible());
    QTest::mouseClick(part<QPushButton>(window->nfoPage, "browseButton"), Qt::RightButton);
    EXPECT_FALSE(window->popupMenu->isVisible());
}

TEST_F(PopupMenu, ZarvoStartsTheRun)
{
    // A job of volumes only, which passes the run's checks.
    PackagingJob& job = window->job();
    job.setSourcePath(dir.folder("src").string());
    job.setArchiveName("demo");
    job.setWorkDrive(dir.folder("drive").string());
    // Without zips the run starts with no zip folder, diz or nfo, so none is set here.
    job.setWrapInZips(false);
    runner.writes({"demo.part1.rar"});

    window->showPage(Page::Zip);
    QWidget* page = window->zipPage;
    QTest::mouseClick(page, Qt::RightButton, {}, emptySpot(page));
    choose(window->startRunAction);
    ASSERT_EQ(runner.lines.size(), 1u);
    EXPECT_EQ(window->currentPage(), Page::Progress);
    EXPECT_EQ(window->title(), " Zarvo!");
}

TEST_F(PopupMenu, MakersMarkOpensTheAboutWindowOnOtherButtons)
{
    std::vector<int> intervals;
    QObject::connect(window.get(), &MainWindow::aboutWindowRequested, [&](int ms) { intervals.push_back(ms); });
    QTest::mouseClick(window->logoPanel, Qt::LeftButton);
    EXPECT_EQ(intervals, std::vector<int>{2000});
    EXPECT_FALSE(window->popupMenu->isVisible());
    QTest::mouseClick(window->logoPanel, Qt::RightButton);
    EXPECT_TRUE(window->popupMenu->isVisible());
    EXPECT_EQ(intervals.size(), 1u);
    window->aboutAction->trigger();
    // The action asks for a longer time than the click on the mark: 4000 ms against 2000.
    EXPECT_EQ(intervals, (std::vector<int>{2000, 4000}));
}
