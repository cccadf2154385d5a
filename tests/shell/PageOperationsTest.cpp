/*
 * Calls the window's page operations directly, without clicks, and checks what is visible, titled
 * and focused afterwards. The parameterised test runs once for each entry of kPageCases; the
 * others cover start-up, hiding, outcomes and the painting of progress steps. An outcome here
 * either shows a page, with its message in a dialog, or ends the program through the fixture's
 * hook, which leaves the result in endStatus and endReason.
 */
#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include "MainWindowFixture.h"
#include "run/RunEndings.h"
#include "shell/Twips.h"

using namespace zarvo;

namespace {

struct PageCase {
    Page page;
    const char* control;
    // Positions are in twips, 15 to the pixel: (1185, 660) is the pixel (79, 44).
    int leftTwips, topTwips;
    const char* title;
};

const PageCase kPageCases[] = {
    {Page::Source, "sourcePage", 1185, 660, " Source"}, {Page::Skip, "skipPage", 1190, 580, " Skip"},
    {Page::Diz, "dizPage", 1190, 580, " Diz"},          {Page::Nfo, "nfoPage", 1190, 580, " Nfo"},
    {Page::Zip, "zipPage", 1190, 680, " Zip"},          {Page::Progress, "progressPage", 1190, 580, " Zarvo!"},
    {Page::About, "aboutPage", 1190, 680, " About"},
};

// GoogleTest finds this by argument-dependent lookup and prints a case as its page name instead of
// the struct's raw bytes.
void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.control;
}

const char* const kAllPages[] = {"sourcePage", "skipPage",     "dizPage",  "nfoPage",
                                 "zipPage",    "progressPage", "aboutPage"};

class PageOperations : public MainWindowFixture, public ::testing::WithParamInterface<PageCase> {
protected:
    // Searches the whole widget tree by object name and gives null when nothing matches.
    QWidget* page(const char* name) const { return window->findChild<QWidget*>(name); }
};

} // namespace

TEST_P(PageOperations, ShowExactlyOnePageAtItsPlaceWithItsTitle)
{
    const PageCase& c = GetParam();
    // Start from another page, so that every operation has something to hide.
    window->showPage(c.page == Page::Zip ? Page::Diz : Page::Zip);
    window->showPage(c.page);

    for (const char* name : kAllPages)
        EXPECT_EQ(page(name)->isVisible(), std::string(name) == c.control) << name;
    EXPECT_EQ(page(c.control)->pos(), twipsPoint(c.leftTwips, c.topTwips));
    EXPECT_EQ(window->title(), c.title);
    EXPECT_EQ(titlePanel(*window)->text(), c.title);
    EXPECT_EQ(window->currentPage(), c.page);
    // showPage itself is silent; the type sound comes when a list bar item is clicked.
    EXPECT_TRUE(sound.played.empty());
}

// GoogleTest accepts only letters, digits and underscores in these names and needs them unique,
// which the page names satisfy.
INSTANTIATE_TEST_SUITE_P(EveryPage, PageOperations, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(MainWindowFixture, StartsOnTheSourcePage)
{
    EXPECT_EQ(window->currentPage(), Page::Source);
    EXPECT_EQ(window->title(), " Source");
    EXPECT_EQ(shownTitle(*window), "Zarvo32");
}

TEST_F(MainWindowFixture, ClientAreaHasTheDesignedFixedSize)
{
    EXPECT_EQ(window->centralWidget()->size(), QSize(340, 245));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(MainWindowFixture, HideAllPagesHidesEveryPage)
{
    window->HideAllPages();
    EXPECT_EQ(window->currentPage(), Page::None);
    for (const char* name : kAllPages)
        EXPECT_FALSE(window->findChild<QWidget*>(name)->isVisible()) << name;
}

TEST_F(MainWindowFixture, ShowAboutPageLeavesHidingToItsCaller)
{
    // The Source page from start-up stays visible beside the About page, so a caller that wants a
    // single page has to hide the others itself.
    window->ShowAboutPage();
    EXPECT_TRUE(sourcePage(*window)->isVisible());
    EXPECT_TRUE(aboutPage(*window)->isVisible());
    EXPECT_TRUE(part<Marquee>(aboutPage(*window), "bannerMarquee")->isVisible());
    EXPECT_EQ(window->title(), " About");
}

TEST_F(MainWindowFixture, ApplyOutcomeShowsThePageFocusesTheBoxAndShowsTheMessage)
{
    Outcome o = Outcome::showPage(Page::Diz, Focus::DizLine);
    o.message = errorMessage("Line number too high");
    window->applyOutcome(o);
    EXPECT_EQ(window->currentPage(), Page::Diz);
    EXPECT_EQ(window->focusWidget(), part<QLineEdit>(dizPage(*window), "lineEdit"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Line number too high");
    EXPECT_EQ(endStatus, -1);
}

TEST_F(MainWindowFixture, ApplyOutcomeEndsTheProgramWithItsReason)
{
    window->applyOutcome(Outcome::end("no archive name"));
    EXPECT_EQ(endStatus, kExitJobIncomplete);
    EXPECT_EQ(endReason, "no archive name");
}

// Nobody answers a box in an unattended run: what it would say ends it.
TEST_F(MainWindowFixture, UnattendedAnOutcomeWithAMessageEndsTheProgramInsteadOfShowingIt)
{
    window->state().session.launchMode = LaunchMode::Unattended;
    Outcome o = Outcome::showPage(Page::Zip);
    // The CR and LF together become one space in the end reason.
    o.message = errorMessage("Free space on\r\n/media is low");
    window->applyOutcome(o);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(endStatus, kExitJobIncomplete);
    EXPECT_EQ(endReason, "Free space on /media is low");

    // The message is still set, but an outcome's own reason wins over it.
    o.reason = "the zip folder is short of room";
    window->applyOutcome(o);
    EXPECT_EQ(endReason, "the zip folder is short of room");
    EXPECT_TRUE(dialogs.messages.empty());
}

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++paints;
        // False passes the event on to the widget, so counting does not stop the painting.
        return false;
    }
};

} // namespace

TEST_F(MainWindowFixture, ProgressStepsArePaintedWhenTheEventsRunNotAtEachStep)
{
    window->showProgressPage();
    auto* bar = part<QProgressBar>(progressPage(*window), "progressBar");
    ASSERT_TRUE(bar->isVisible());
    // Paints still due from showing the page are handled before the counter is installed, or they
    // would be counted as well.
    QApplication::processEvents();
    PaintCounter counter;
    bar->installEventFilter(&counter);

    for (int value = 10; value <= 90; value += 10)
        window->setProgressValue(value);

    // No events have run since the first step, so nine new values have painted nothing yet. Qt may
    // merge the waiting repaints into one, hence the check for at least one below.
    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(bar->value(), 90);
    EXPECT_EQ(window->progressValue(), 90);
    EXPECT_TRUE(bar->updatesEnabled());
    window->processEvents();
    EXPECT_GE(counter.paints, 1);
    bar->removeEventFilter(&counter);
}
