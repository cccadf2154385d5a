#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "Form1Fixture.h"
#include "shell/ListBar.h"
#include "shell/Twips.h"

using namespace zarvo;

namespace {

class ListBarRules : public Form1Fixture {
protected:
    void clickItem(const char* key)
    {
        QToolButton* item = window->listBar()->itemButton(key);
        ASSERT_NE(item, nullptr) << key;
        ASSERT_TRUE(item->isVisible()) << key << " is not in the open group";
        QTest::mouseClick(item, Qt::LeftButton);
    }
    void clickGroup(int group) { QTest::mouseClick(window->listBar()->groupButton(group), Qt::LeftButton); }
};

} // namespace

TEST_F(ListBarRules, HasTheTwoGroupsWithTheirItemsAndIcons)
{
    ListBar* bar = window->listBar();
    ASSERT_EQ(bar->groupCount(), 2);
    EXPECT_EQ(bar->groupButton(0)->text(), "Main");
    EXPECT_EQ(bar->groupButton(1)->text(), "Help");
    std::vector<QImage> icons;
    for (const char* key : {"Source", "Skip", "Diz", "Nfo", "Zip", "Zarvo!", "Help", "About"}) {
        QToolButton* item = bar->itemButton(key);
        ASSERT_NE(item, nullptr) << key;
        EXPECT_EQ(item->text(), key);
        ASSERT_FALSE(item->icon().isNull()) << key;
        icons.push_back(item->icon().pixmap(16).toImage());
    }
    for (size_t i = 0; i < icons.size(); ++i)
        for (size_t j = i + 1; j < icons.size(); ++j)
            EXPECT_NE(icons[i], icons[j]) << "items " << i << " and " << j << " share an icon";
    EXPECT_EQ(bar->geometry(), QRect(twipsPoint(165, 120), QSize(62, 225)));
}

TEST_F(ListBarRules, ItemShowsItsPageWithTheTypeSound)
{
    clickItem("Diz");
    EXPECT_EQ(window->currentPage(), Page::Diz);
    EXPECT_EQ(window->title(), " Diz");
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"type.wav"});
    EXPECT_EQ(sound.played[0].path, places.sound("type.wav").string());
    EXPECT_FALSE(sound.played[0].waited);
}

TEST_F(ListBarRules, SkipTwicePlaysTheSoundOnce)
{
    clickItem("Skip");
    window->setTitle(" something else");
    clickItem("Skip");
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"type.wav"});
    EXPECT_EQ(window->currentPage(), Page::Skip);
    EXPECT_EQ(window->title(), " Skip");
}

TEST_F(ListBarRules, HelpKeepsThePageAndOpensTheHelpFile)
{
    window->showPage(Page::Zip);
    clickGroup(1);
    sound.played.clear();
    clickItem("Help");
    EXPECT_EQ(window->currentPage(), Page::Zip);
    EXPECT_EQ(window->title(), " Help");
    EXPECT_EQ(launcher.help, std::vector<std::string>{places.helpFile().string()});
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(ListBarRules, AboutAgainOnlyShowsTheBanner)
{
    clickGroup(1);
    clickItem("About");
    EXPECT_EQ(window->currentPage(), Page::About);
    QWidget* banner = control<QWidget>("PVMarquee1");
    EXPECT_TRUE(banner->isVisible());
    sound.played.clear();

    clickItem("About");
    EXPECT_TRUE(banner->isVisible());
    EXPECT_EQ(window->currentPage(), Page::About);
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(ListBarRules, OtherItemsHideTheBanner)
{
    clickGroup(1);
    clickItem("About");
    clickItem("Help");
    EXPECT_FALSE(control<QWidget>("PVMarquee1")->isVisible());
    EXPECT_TRUE(control<QWidget>("Picture8")->isVisible());
}

TEST_F(ListBarRules, GroupSwitchWhooshesAndTheOpenGroupIsSilent)
{
    clickGroup(1);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"whoosh.wav"});
    EXPECT_EQ(window->listBar()->currentGroup(), 1);
    EXPECT_TRUE(window->listBar()->itemButton("About")->isVisible());
    EXPECT_FALSE(window->listBar()->itemButton("Source")->isVisible());

    clickGroup(1);
    EXPECT_EQ(soundsPlayed().size(), 1u);
    EXPECT_EQ(window->currentPage(), Page::Source);

    clickGroup(0);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"whoosh.wav", "whoosh.wav"}));
}

TEST_F(ListBarRules, ZarvoShowsTheProgressPageAndIsIgnoredWhileItIsVisible)
{
    // A run stopped by the volume-count limit leaves the progress page up.
    window->job().setWrapInZips(false);
    window->job().setArchiveName("demo");
    window->job().setVolumeSize(1);
    window->state().sourceSizeMB = 600;
    dialogs.answerMessage(Button::Ok);
    clickItem("Zarvo!");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Zarvo error");
    EXPECT_EQ(window->currentPage(), Page::Progress);
    EXPECT_EQ(window->title(), " Zarvo!");
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"type.wav"});

    clickItem("Zarvo!");
    EXPECT_EQ(soundsPlayed().size(), 1u);
    EXPECT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(window->currentPage(), Page::Progress);
}
