#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "ScriptedArchiver.h"
#include "shell/ListBar.h"
#include "shell/Twips.h"

using namespace zarvo;

namespace {

class ListBarRules : public MainWindowFixture {
protected:
    // A run's checks find an archiver wherever the tests run.
    ProcessRunner* processRunner() override { return &archiver; }

    void clickItem(const char* key)
    {
        QToolButton* item = listBar(*window)->itemButton(key);
        ASSERT_NE(item, nullptr) << key;
        ASSERT_TRUE(item->isVisible()) << key << " is not in the open group";
        QTest::mouseClick(item, Qt::LeftButton);
    }
    void clickGroup(int group) { QTest::mouseClick(listBar(*window)->groupButton(group), Qt::LeftButton); }

    ScriptedArchiver archiver;
};

} // namespace

TEST_F(ListBarRules, HasTheTwoGroupsWithTheirItemsAndIcons)
{
    ListBar* bar = listBar(*window);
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
    QWidget* banner = part<Marquee>(aboutPage(*window), "bannerMarquee");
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
    EXPECT_FALSE(part<Marquee>(aboutPage(*window), "bannerMarquee")->isVisible());
    EXPECT_TRUE(aboutPage(*window)->isVisible());
}

TEST_F(ListBarRules, GroupSwitchWhooshesAndTheOpenGroupIsSilent)
{
    clickGroup(1);
    EXPECT_EQ(soundsPlayed(), std::vector<std::string>{"whoosh.wav"});
    EXPECT_EQ(listBar(*window)->currentGroup(), 1);
    EXPECT_TRUE(listBar(*window)->itemButton("About")->isVisible());
    EXPECT_FALSE(listBar(*window)->itemButton("Source")->isVisible());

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
    window->state().source.sizeMB = 600;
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

namespace {

QPalette paletteOf(const char* dark, const char* windowText, const char* brightText, const char* light,
                   const char* shadow)
{
    QPalette p = QApplication::palette();
    p.setColor(QPalette::Dark, QColor(dark));
    p.setColor(QPalette::WindowText, QColor(windowText));
    p.setColor(QPalette::ButtonText, QColor(windowText));
    p.setColor(QPalette::BrightText, QColor(brightText));
    p.setColor(QPalette::Light, QColor(light));
    p.setColor(QPalette::Shadow, QColor(shadow));
    return p;
}

// Normal text is legible from 4.5:1 on.
constexpr double kLegible = 4.5;

} // namespace

TEST(ListBarColours, ContrastRatioRunsFromOneToTwentyOne)
{
    EXPECT_NEAR(contrastRatio(Qt::black, Qt::white), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(Qt::white, Qt::black), 21.0, 0.01);
    EXPECT_NEAR(contrastRatio(QColor("#777777"), QColor("#777777")), 1.0, 0.001);
    EXPECT_NEAR(contrastRatio(Qt::white, QColor("#767676")), 4.54, 0.01);
}

TEST(ListBarColours, CaptionsReadOnTheDarkFaceOfEveryPalette)
{
    const std::pair<const char*, QPalette> palettes[] = {
        {"the application's own", QApplication::palette()},
        {"a light theme with a pale dark colour", paletteOf("#c8c8c8", "#1e1e1e", "#ffffff", "#ffffff", "#767676")},
        {"a dark theme", paletteOf("#1e1e1e", "#dcdcdc", "#ffffff", "#3c3c3c", "#000000")},
        {"a middle grey", paletteOf("#777777", "#000000", "#ffffff", "#a0a0a0", "#000000")},
        {"bright text that is not white", paletteOf("#c8c8c8", "#000000", "#ff0000", "#ffffff", "#404040")},
    };
    for (const auto& [name, palette] : palettes) {
        SCOPED_TRACE(name);
        QWidget window;
        window.setPalette(palette);
        ListBar bar("bar", &window);
        bar.addGroup("Main", "Main");
        bar.addItem(0, "Source", "Source", QIcon());
        const QColor face = bar.palette().color(QPalette::Window);
        const QPalette item = bar.itemButton("Source")->palette();
        EXPECT_EQ(face, palette.color(QPalette::Dark));
        EXPECT_GE(contrastRatio(item.color(QPalette::ButtonText), face), kLegible);
        EXPECT_GE(contrastRatio(item.color(QPalette::ButtonText), item.color(QPalette::Button)), kLegible)
            << "under the pointer";
    }
}

TEST(ListBarColours, FollowAChangeOfTheTheme)
{
    QWidget window;
    window.setPalette(paletteOf("#c8c8c8", "#1e1e1e", "#ffffff", "#ffffff", "#767676"));
    ListBar bar("bar", &window);
    bar.addGroup("Main", "Main");
    bar.addItem(0, "Source", "Source", QIcon());
    EXPECT_EQ(bar.itemButton("Source")->palette().color(QPalette::ButtonText), QColor("#1e1e1e"));

    window.setPalette(paletteOf("#1e1e1e", "#dcdcdc", "#ffffff", "#3c3c3c", "#000000"));
    EXPECT_EQ(bar.palette().color(QPalette::Window), QColor("#1e1e1e"));
    EXPECT_EQ(bar.itemButton("Source")->palette().color(QPalette::ButtonText), QColor("#ffffff"));
}

TEST_F(ListBarRules, CaptionsReadInTheWindow)
{
    const QColor face = listBar(*window)->palette().color(QPalette::Window);
    for (const char* key : {"Source", "Zarvo!"})
        EXPECT_GE(contrastRatio(listBar(*window)->itemButton(key)->palette().color(QPalette::ButtonText), face),
                  kLegible)
            << key;
}
