#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "Fakes.h"
#include "TempDir.h"
#include "WindowParts.h"
#include "platform/TextFile.h"
#include "shell/BevelPanel.h"
#include "shell/MainWindow.h"
#include "shell/SplashPicture.h"
#include "shell/SplashWindow.h"

using namespace zarvo;

namespace {

class SplashWindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        places.programDir = dir.folder("program");
        places.homeDir = dir.folder("home");
        splash = std::make_unique<SplashWindow>(places, &sound);
    }

    // The sounds played, by file name.
    std::vector<std::string> played() const
    {
        std::vector<std::string> names;
        for (const auto& p : sound.played) {
            names.push_back(std::filesystem::path(p.path).filename().string());
            // Each use of this helper also checks that the player was asked to wait, so a sound
            // started without waiting fails the test that lists it.
            EXPECT_TRUE(p.waited) << "the thunder plays to its end";
        }
        return names;
    }

    TempDir dir;
    ProgramPlaces places;
    // Declared before the splash, which keeps a pointer to it: members are destroyed in reverse
    // order, so the sound outlives the window.
    RecordingSound sound;
    std::unique_ptr<SplashWindow> splash;
    QWidget mainWindow;
};

} // namespace

TEST(SplashPicture, GoldenPlateOnPureBlue)
{
    const QImage& picture = splashPicture();
    EXPECT_EQ(picture.size(), QSize(287, 323));
    EXPECT_EQ(picture.format(), QImage::Format_Indexed8);
    EXPECT_LE(picture.colorCount(), 256);
    // The picture is 287 by 323 pixels, so 286 and 322 are its last column and row. The fifth
    // point lies at the left edge, beside the plate.
    for (const QPoint corner : {QPoint(0, 0), QPoint(286, 0), QPoint(0, 322), QPoint(286, 322), QPoint(2, 200)})
        EXPECT_EQ(picture.pixel(corner), kSplashSurround) << corner.x() << "," << corner.y();
    const QColor plate = picture.pixelColor(60, 160);
    EXPECT_GT(plate.red(), plate.blue()) << "golden, not blue";
    EXPECT_GT(plate.green(), plate.blue());
}

TEST(SplashPicture, OutlineLeavesTheBlueOut)
{
    // The outline is asked for at the window's size, 278 by 312, and not at the picture's own. The
    // points below are therefore window coordinates, and 277 is the last column.
    const QRegion outline = splashOutline(QSize(278, 312));
    EXPECT_FALSE(outline.contains(QPoint(0, 0)));
    EXPECT_FALSE(outline.contains(QPoint(277, 0)));
    EXPECT_FALSE(outline.contains(QPoint(3, 300))); // beside the point of the shield
    EXPECT_TRUE(outline.contains(QPoint(139, 150)));
    EXPECT_TRUE(outline.contains(QPoint(139, 40))); // the name's half
    EXPECT_TRUE(outline.boundingRect().width() <= 278);
}

TEST_F(SplashWindowTest, DesignedWindowAndVersionLabel)
{
    EXPECT_EQ(splash->size(), QSize(278, 312));
    EXPECT_TRUE(splash->windowFlags() & Qt::FramelessWindowHint);
    auto* label = splash->versionLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "v3.15");
    EXPECT_EQ(label->geometry(), QRect(122, 201, 47, 16));
    EXPECT_EQ(label->alignment(), Qt::AlignCenter);
    EXPECT_EQ(label->font().family(), "Arial");
    EXPECT_DOUBLE_EQ(label->font().pointSizeF(), 9.75);
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(255, 255, 128));
    EXPECT_EQ(splash->versionLabel()->objectName(), "versionLabel");
    EXPECT_EQ(splash->closeTimer()->objectName(), "closeTimer");
}

TEST_F(SplashWindowTest, FirstStartThundersBeforeTheMainWindowLoads)
{
    std::vector<std::string> playedBeforeLoad;
    bool settingsExistedAtLoad = false;
    // The callback stands in for loading the main window. What it records shows the order of a
    // first start: the sound has played and the settings file is written before it is called, and
    // the splash is still visible.
    QWidget* shown = splash->start([&](const JobState&) -> QWidget* {
        playedBeforeLoad = played();
        settingsExistedAtLoad = std::filesystem::exists(places.settingsFile());
        EXPECT_TRUE(splash->isVisible());
        return &mainWindow;
    });
    EXPECT_EQ(playedBeforeLoad, std::vector<std::string>{"thunder.wav"});
    EXPECT_TRUE(settingsExistedAtLoad);
    EXPECT_EQ(shown, &mainWindow);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(ProgramVersion(), "v3.15");
    // A file that cannot be read becomes an empty list, and at(0) then throws, which fails the
    // test instead of reading past the end.
    EXPECT_EQ(readLines(places.settingsFile()).value_or(std::vector<std::string>{}).at(0), "Vers=v3.15");
}

TEST_F(SplashWindowTest, LaterStartsAreSilentAndHandOverTheSettings)
{
    // The stored version equals the program's, so this is no first start and no sound is due. The
    // comment path is the fourth line, after two empty ones.
    dir.file("program/Zarvo32.ini", "Vers=v3.15\r\n\r\n\r\n/x/temp/comment.txt\r\n");
    std::string commentPath;
    splash->start([&](const JobState& settings) -> QWidget* {
        commentPath = settings.settings.zipCommentPath;
        return &mainWindow;
    });
    EXPECT_TRUE(sound.played.empty());
    EXPECT_EQ(commentPath, "/x/temp/comment.txt");
}

TEST_F(SplashWindowTest, AMainWindowThatEndedAtStartIsNotShown)
{
    dir.file("program/Zarvo32.ini", "Vers=v3.15\r\n\r\n\r\n");
    // A null window means that the program ended while loading. The splash must still go away, and
    // the null is handed back to the caller.
    EXPECT_EQ(splash->start([](const JobState&) -> QWidget* { return nullptr; }), nullptr);
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(SplashWindowTest, AboutLeftAloneClosesAtTheSecondTick)
{
    splash->openAbout(4000, &mainWindow);
    EXPECT_EQ(played(), std::vector<std::string>{"thunder.wav"});
    EXPECT_TRUE(splash->isVisible());
    EXPECT_TRUE(splash->aboutMode());
    EXPECT_EQ(splash->closeTimer()->interval(), 4000);
    EXPECT_TRUE(splash->closeTimer()->isActive());
    EXPECT_EQ(ProgramVersion(), "v3.15");
    EXPECT_EQ(splash->mask(), splashOutline(splash->size())) << "cut to the plate";

    // The first tick just ends about mode and the second hides the window and stops the timer.
    // Left alone with 4000 ms, it stays for about eight seconds.
    splash->tick();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_FALSE(splash->aboutMode());
    splash->tick();
    EXPECT_FALSE(splash->isVisible());
    EXPECT_FALSE(splash->closeTimer()->isActive());
}

TEST_F(SplashWindowTest, AboutClickedOnceClosesAtTheNextTick)
{
    splash->openAbout(2000, &mainWindow);
    EXPECT_EQ(splash->closeTimer()->interval(), 2000);
    // The click takes the place of the first tick, so one tick is left. The point lies inside the
    // outline to which the window is cut.
    QTest::mouseClick(splash.get(), Qt::LeftButton, {}, QPoint(139, 150));
    EXPECT_FALSE(splash->aboutMode());
    // A click on the label counts as one on the window, but once about mode has ended it neither
    // closes the window nor starts the count again.
    QTest::mouseClick(splash->versionLabel(), Qt::LeftButton);
    EXPECT_TRUE(splash->isVisible()) << "further clicks do nothing";
    splash->tick();
    EXPECT_FALSE(splash->isVisible());
}

TEST_F(SplashWindowTest, AboutAgainWhileOpenRearmsWithoutTheSound)
{
    splash->openAbout(4000, &mainWindow);
    splash->tick();
    EXPECT_FALSE(splash->aboutMode());
    // Opening it again restores both steps of the countdown and takes the new interval. The tick
    // below is thus a first one again and leaves the window open.
    splash->openAbout(2000, &mainWindow);
    EXPECT_TRUE(splash->aboutMode());
    EXPECT_EQ(splash->closeTimer()->interval(), 2000);
    EXPECT_EQ(sound.played.size(), 1u);
    splash->tick();
    EXPECT_TRUE(splash->isVisible());
}

// A sound whose wait lets the window's timers run, as a real player's does:
// when the close timer still runs, the sound lasts until its tick has come.
class SoundThatWaits : public Sound {
public:
    void play(const std::string&, bool) override
    {
        if (QTimer* timer = splash->closeTimer(); timer->isActive()) {
            QSignalSpy ticked(timer, &QTimer::timeout);
            timer->setInterval(5);
            EXPECT_TRUE(ticked.wait()) << "a tick came while the sound played";
        }
        visibleAfterSound = splash->isVisible();
        aboutModeAfterSound = splash->aboutMode();
    }
    SplashWindow* splash = nullptr;
    bool visibleAfterSound = false;
    bool aboutModeAfterSound = false;
};

TEST_F(SplashWindowTest, NoTickIsHandledWhileTheThunderPlays)
{
    SoundThatWaits slow;
    SplashWindow window(places, &slow);
    // The window needs the sound when it is made, so the pointer back can be set only afterwards,
    // and before anything is played.
    slow.splash = &window;

    window.start([&](const JobState&) -> QWidget* { return &mainWindow; });
    EXPECT_TRUE(slow.visibleAfterSound) << "the first start's splash stays up to the end of the sound";

    window.openAbout(4000, &mainWindow);
    EXPECT_TRUE(slow.aboutModeAfterSound);
    // Both steps of the countdown must be left once the sound is over, at the full interval and
    // not at the 5 ms set during it.
    EXPECT_TRUE(window.aboutMode()) << "the about window waits for two ticks after its sound";
    EXPECT_EQ(window.closeTimer()->interval(), 4000);
    EXPECT_TRUE(window.closeTimer()->isActive());
}

TEST_F(SplashWindowTest, TheTimerItselfClosesTheAboutWindow)
{
    splash->openAbout(4000, &mainWindow);
    // A new interval restarts a running timer, so two ticks take about 20 ms. The 2000 ms are just
    // an upper limit, as the wait ends as soon as the window is hidden.
    splash->closeTimer()->setInterval(10); // the ticks, without waiting eight seconds
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash->isVisible(); }, 2000));
}

TEST_F(SplashWindowTest, MainWindowMenuAndMarkOpenTheAboutWindow)
{
    MainWindow window(places, ShellPorts{});
    splash->followAboutRequests(window);
    windowAction(window, "aboutAction")->trigger();
    EXPECT_TRUE(splash->isVisible());
    EXPECT_EQ(splash->closeTimer()->interval(), 4000);
    splash->tick();
    QTest::mouseClick(logoPanel(window), Qt::LeftButton);
    EXPECT_TRUE(splash->aboutMode());
    EXPECT_EQ(splash->closeTimer()->interval(), 2000);
}
