#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QProgressBar>

#include "Form1Fixture.h"
#include "run/RunEndings.h"
#include "shell/Twips.h"

using namespace zarvo;

namespace {

struct PageCase {
    Page page;
    const char* control;
    int leftTwips, topTwips;
    const char* title;
};

const PageCase kPageCases[] = {
    {Page::Source, "Picture1", 1185, 660, " Source"}, {Page::Skip, "Picture2", 1190, 580, " Skip"},
    {Page::Diz, "Picture4", 1190, 580, " Diz"},       {Page::Nfo, "Picture5", 1190, 580, " Nfo"},
    {Page::Zip, "Picture6", 1190, 680, " Zip"},       {Page::Progress, "Picture7", 1190, 580, " Zarvo!"},
    {Page::About, "Picture8", 1190, 680, " About"},
};

void PrintTo(const PageCase& c, std::ostream* os)
{
    *os << c.control;
}

const char* const kAllPages[] = {"Picture1", "Picture2", "Picture4", "Picture5", "Picture6", "Picture7", "Picture8"};

class PageOperations : public Form1Fixture, public ::testing::WithParamInterface<PageCase> {};

} // namespace

TEST_P(PageOperations, ShowExactlyOnePageAtItsPlaceWithItsTitle)
{
    const PageCase& c = GetParam();
    // Start from another page, so that every operation has something to hide.
    window->showPage(c.page == Page::Zip ? Page::Diz : Page::Zip);
    window->showPage(c.page);

    for (const char* name : kAllPages)
        EXPECT_EQ(control<QWidget>(name)->isVisible(), std::string(name) == c.control) << name;
    EXPECT_EQ(control<QWidget>(c.control)->pos(), twipsPoint(c.leftTwips, c.topTwips));
    EXPECT_EQ(window->title(), c.title);
    EXPECT_EQ(control<QLabel>("SSPanel1")->text(), c.title);
    EXPECT_EQ(window->currentPage(), c.page);
    EXPECT_TRUE(sound.played.empty());
}

INSTANTIATE_TEST_SUITE_P(EveryPage, PageOperations, ::testing::ValuesIn(kPageCases),
                         [](const auto& info) { return std::string(info.param.control); });

TEST_F(Form1Fixture, StartsOnTheSourcePage)
{
    EXPECT_EQ(window->currentPage(), Page::Source);
    EXPECT_EQ(window->title(), " Source");
    EXPECT_EQ(window->windowTitle(), "Zarvo32");
}

TEST_F(Form1Fixture, ClientAreaHasTheDesignedFixedSize)
{
    EXPECT_EQ(window->centralWidget()->size(), QSize(340, 245));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

TEST_F(Form1Fixture, HideAllPagesHidesEveryPage)
{
    window->HideAllPages();
    EXPECT_EQ(window->currentPage(), Page::None);
    for (const char* name : kAllPages)
        EXPECT_FALSE(control<QWidget>(name)->isVisible()) << name;
}

TEST_F(Form1Fixture, ShowAboutPageLeavesHidingToItsCaller)
{
    window->ShowAboutPage();
    EXPECT_TRUE(control<QWidget>("Picture1")->isVisible());
    EXPECT_TRUE(control<QWidget>("Picture8")->isVisible());
    EXPECT_TRUE(control<QWidget>("PVMarquee1")->isVisible());
    EXPECT_EQ(window->title(), " About");
}

TEST_F(Form1Fixture, ApplyOutcomeShowsThePageFocusesTheBoxAndShowsTheMessage)
{
    Outcome o = Outcome::showPage(Page::Diz, Focus::DizLine);
    o.message = errorMessage("Line number too high");
    window->applyOutcome(o);
    EXPECT_EQ(window->currentPage(), Page::Diz);
    EXPECT_EQ(window->focusWidget(), control<QWidget>("Text6"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Line number too high");
    EXPECT_EQ(endStatus, -1);
}

TEST_F(Form1Fixture, ApplyOutcomeEndsTheProgramWithItsReason)
{
    window->applyOutcome(Outcome::end("no archive name"));
    EXPECT_EQ(endStatus, kExitJobIncomplete);
    EXPECT_EQ(endReason, "no archive name");
}

// Nobody answers a box in an unattended run: what it would say ends it.
TEST_F(Form1Fixture, UnattendedAnOutcomeWithAMessageEndsTheProgramInsteadOfShowingIt)
{
    window->state().launchMode = LaunchMode::Unattended;
    Outcome o = Outcome::showPage(Page::Zip);
    o.message = errorMessage("Free space on\r\n/media is low");
    window->applyOutcome(o);
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(endStatus, kExitJobIncomplete);
    EXPECT_EQ(endReason, "Free space on /media is low");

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
        return false;
    }
};

} // namespace

TEST_F(Form1Fixture, ProgressStepsArePaintedWhenTheEventsRunNotAtEachStep)
{
    window->showProgressPage();
    auto* bar = control<QProgressBar>("PVProgressBar1");
    ASSERT_TRUE(bar->isVisible());
    QApplication::processEvents();
    PaintCounter counter;
    bar->installEventFilter(&counter);

    for (int value = 10; value <= 90; value += 10)
        window->setProgressValue(value);

    EXPECT_EQ(counter.paints, 0);
    EXPECT_EQ(bar->value(), 90);
    EXPECT_EQ(window->progressValue(), 90);
    EXPECT_TRUE(bar->updatesEnabled());
    window->processEvents();
    EXPECT_GE(counter.paints, 1);
    bar->removeEventFilter(&counter);
}
