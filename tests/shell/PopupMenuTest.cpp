/*
 * Opens the window's popup menu with right clicks, picks entries with the mouse and checks the
 * page, title or run that follows. choose() needs the menu to be open already, so a test
 * right-clicks an area first. The ScriptedArchiver serves as the process port, so the run entry
 * can start a run, which is then checked by its recorded command line.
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
    // A test may end with the menu open. Qt sends mouse events to an open popup first, so it is
    // closed before the window goes.
    void TearDown() override { popupMenu(*window)->hide(); }

    void choose(QAction* a)
    {
        QMenu* menu = popupMenu(*window);
        ASSERT_TRUE(menu->isVisible());
        // Clicks the middle of the entry's rectangle, so the choice passes through the menu as a
        // user's would, not through trigger().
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
    for (QAction* a : popupMenu(*window)->actions())
        texts << (a->isSeparator() ? "-" : a->objectName() + "=" + a->text());
    // The dash stands for the separator; an ampersand marks the letter that picks the entry.
    EXPECT_EQ(texts.join(","), "showSourceAction=&Source,showSkipAction=S&kip,showDizAction=&Diz,showNfoAction=&Nfo,"
                               "showZipAction=&Zip,-,startRunAction=&Zarvo");
    EXPECT_EQ(popupMenu(*window)->objectName(), "popupMenu");
    EXPECT_EQ(popupMenu(*window)->title(), "menu");
}

TEST_F(PopupMenu, RightPressOnAPageThenZipShowsTheZipPageSilently)
{
    QWidget* page = sourcePage(*window);
    QTest::mouseClick(page, Qt::RightButton, {}, QPoint(page->width() - 2, page->height() - 2));
    ASSERT_TRUE(popupMenu(*window)->isVisible());
    choose(windowAction(*window, "showZipAction"));
    EXPECT_EQ(window->currentPage(), Page::Zip);
    EXPECT_EQ(zipPage(*window)->pos(), twipsPoint(1190, 680));
    // 1190 / 15 is 79.3 and 680 / 15 is 45.3, so the pixel position loses its fraction.
    EXPECT_EQ(zipPage(*window)->pos(), QPoint(79, 45));
    EXPECT_EQ(window->title(), " Zip");
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(PopupMenu, OpensOnEveryListedAreaAndNotOnOtherButtons)
{
    window->showPage(Page::Nfo);
    QWidget* frame = part<QWidget>(nfoPage(*window), "nfoFrame");
    for (QWidget* w : std::initializer_list<QWidget*>{frame, part<QWidget>(nfoPage(*window), "nfoCaptionLabel"),
                                                      part<QWidget>(nfoPage(*window), "nfoPanel"), titlePanel(*window),
                                                      clientArea(*window)}) {
        const QPoint at = w == clientArea(*window) ? QPoint(336, 242) : QPoint(2, 2);
        QTest::mouseClick(w, Qt::RightButton, {}, at);
        EXPECT_TRUE(popupMenu(*window)->isVisible()) << w->objectName().toStdString();
        // Closed after each area, so that the next check can only see a menu opened by its own
        // click.
        popupMenu(*window)->hide();
    }
    QTest::mouseClick(frame, Qt::LeftButton, {}, emptySpot(frame));
    EXPECT_FALSE(popupMenu(*window)->isVisible());
    QTest::mouseClick(part<QPushButton>(nfoPage(*window), "browseButton"), Qt::RightButton);
    EXPECT_FALSE(popupMenu(*window)->isVisible());
}

TEST_F(PopupMenu, ZarvoStartsTheRun)
{
    // A job of volumes only, which passes the run's checks.
    PackagingJob& job = window->job();
    job.setSourcePath(dir.folder("src").string());
    job.setArchiveName("demo");
    job.setWorkDrive(dir.folder("drive").string());
    job.setWrapInZips(false);
    runner.writes({"demo.part1.rar"});

    window->showPage(Page::Zip);
    QWidget* page = zipPage(*window);
    QTest::mouseClick(page, Qt::RightButton, {}, emptySpot(page));
    choose(windowAction(*window, "startRunAction"));
    // A single recorded command line shows that choosing the entry started the archiver exactly
    // once.
    ASSERT_EQ(runner.lines.size(), 1u);
    EXPECT_EQ(window->currentPage(), Page::Progress);
    EXPECT_EQ(window->title(), " Zarvo!");
}

TEST_F(PopupMenu, MakersMarkOpensTheAboutWindowOnOtherButtons)
{
    std::vector<int> intervals;
    QObject::connect(window.get(), &MainWindow::aboutWindowRequested, [&](int ms) { intervals.push_back(ms); });
    QTest::mouseClick(logoPanel(*window), Qt::LeftButton);
    EXPECT_EQ(intervals, std::vector<int>{2000});
    EXPECT_FALSE(popupMenu(*window)->isVisible());
    QTest::mouseClick(logoPanel(*window), Qt::RightButton);
    EXPECT_TRUE(popupMenu(*window)->isVisible());
    EXPECT_EQ(intervals.size(), 1u);
    // The about action is not among the popup's entries, so it is triggered directly; it asks for
    // 4000 ms where the left click asked for 2000.
    windowAction(*window, "aboutAction")->trigger();
    EXPECT_EQ(intervals, (std::vector<int>{2000, 4000}));
}
