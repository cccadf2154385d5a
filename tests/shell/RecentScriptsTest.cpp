/*
 * Drives the File menu's recent scripts through a window with scripted dialogs. A test either
 * opens and saves scripts or writes the list file itself, then reads the result back from the
 * lines of the file, the texts of the popped-up menu, or both. The program places outlive a
 * window, so a second window can be started on the list the first one left. Answers to dialogs are
 * queued before the action that asks for them.
 */
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include "CompleteJob.h"
#include "MainWindowFixture.h"
#include "ScriptBytes.h"
#include "job/ScriptFile.h"
#include "platform/TextFile.h"

using namespace zarvo;

namespace {

class RecentScriptsMenu : public MainWindowFixture {
protected:
    // A script of a complete job on real files.
    std::string script(const std::string& name)
    {
        // A zeroed time is passed in place of the current one, so the script doesn't vary with the
        // moment of the run.
        return dir.file("scripts/" + name, ScriptBytes(ScriptLines(CompleteJobIn(dir), std::tm{}))).string();
    }

    void open(const std::string& path)
    {
        dialogs.answerFile(path);
        windowAction(*window, "openScriptAction")->trigger();
    }

    // The window of the next start, on the same program folder.
    void restart()
    {
        // The old window goes first; assigning the new one straight away would build it while the
        // old one still lived.
        window.reset();
        window = std::make_unique<MainWindow>(
            places, ShellPorts{&dialogs, &sound, &launcher, &drives, nullptr, nullptr, nullptr, &notifier});
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    // The File menu's recent items as the menu shows them.
    std::vector<std::string> shownList()
    {
        // Popping the menu up makes Qt emit aboutToShow as it does for a user, and actions that
        // are not visible are left out below.
        fileMenu(*window)->popup(window->mapToGlobal(QPoint(0, 0)));
        std::vector<std::string> texts;
        for (QAction* a : recentScriptActions(*window))
            if (a->isVisible())
                texts.push_back(a->text().toStdString());
        fileMenu(*window)->hide();
        return texts;
    }

    std::vector<std::string> fileLines()
    {
        // The marker tells a list file that can't be read from one that is empty.
        return readLines(places.recentScriptsFile()).value_or(std::vector<std::string>{"<none>"});
    }
};

} // namespace

// Opened and saved scripts, newest first and each once, read by the next
// start from their own file.
TEST_F(RecentScriptsMenu, ListsOpenedAndSavedScriptsNewestFirstAcrossARestart)
{
    const std::string a = script("a.rip");
    const std::string b = script("b.rip");
    const std::string scripts = (dir.path() / "scripts").string();
    const std::string c = scripts + "/c & d.rip";
    EXPECT_TRUE(shownList().empty());
    // The list grows from a to b, a and then c, b, a; opening a again moves it to the front
    // instead of listing it twice, which gives a, c, b.
    open(a);
    open(b);
    dialogs.answerFile(c);
    windowAction(*window, "saveScriptAction")->trigger();
    open(a);
    EXPECT_EQ(fileLines(), (std::vector<std::string>{a, c, b}));

    restart();
    // A "&" of the path is shown, not taken as a key.
    EXPECT_EQ(shownList(), (std::vector<std::string>{"&1 " + a, "&2 " + scripts + "/c && d.rip", "&3 " + b}));
}

TEST_F(RecentScriptsMenu, KeepsTheEightNewest)
{
    std::vector<std::string> opened;
    for (int i = 1; i <= 9; ++i) {
        opened.push_back(script(std::to_string(i) + ".rip"));
        open(opened.back());
    }
    const std::vector<std::string> lines = fileLines();
    ASSERT_EQ(lines.size(), 8u);
    // Nine opened, eight kept: the lines run from 9.rip down to 2.rip, and 1.rip has dropped off.
    EXPECT_EQ(lines.front(), opened[8]);
    EXPECT_EQ(lines.back(), opened[1]);
}

// File, then 1: the newest opens as Open script opens it, after the
// question about the edited job.
TEST_F(RecentScriptsMenu, FileThenOneOpensTheNewestAfterTheSaveQuestion)
{
    const std::string a = script("a.rip");
    const std::string b = script("b.rip");
    // Written when the window already exists, so the menu has to take the list from the file later
    // than at start-up.
    writeLines(places.recentScriptsFile(), {b, a});
    window->job().setArchiveName("edited");

    dialogs.answerMessage(Button::Cancel);
    fileMenu(*window)->popup(window->mapToGlobal(QPoint(0, 0)));
    // The key matches the mnemonic of the first item, whose text starts with "&1".
    QTest::keyClick(fileMenu(*window), Qt::Key_1);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to the job?");
    EXPECT_EQ(window->job().archiveName(), "edited") << "cancelled: the job stays";

    dialogs.answerMessage(Button::Discard);
    fileMenu(*window)->popup(window->mapToGlobal(QPoint(0, 0)));
    QTest::keyClick(fileMenu(*window), Qt::Key_1);
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - b.rip");
    EXPECT_EQ(window->state().session.scriptPath, b);
    EXPECT_EQ(dialogs.messages.size(), 2u);
    EXPECT_TRUE(dialogs.fileRequests.empty()) << "no Open dialog";
}

TEST_F(RecentScriptsMenu, AScriptThatIsGoneIsDroppedWithAMessageNamingIt)
{
    const std::string a = script("a.rip");
    const std::string gone = (dir.path() / "scripts" / "gone.rip").string();
    writeLines(places.recentScriptsFile(), {gone, a});
    // Both are shown: a missing script is noticed when it is chosen, not when the menu opens.
    EXPECT_EQ(shownList().size(), 2u);

    recentScriptActions(*window)[0]->trigger();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "The script " + gone + " no longer exists; it was taken off the recent scripts.");
    EXPECT_EQ(shownTitle(*window), "Zarvo32") << "nothing opened";
    EXPECT_EQ(fileLines(), (std::vector<std::string>{a}));
    EXPECT_EQ(shownList(), (std::vector<std::string>{"&1 " + a}));
}

TEST_F(RecentScriptsMenu, AnUnattendedRunNeitherReadsNorWritesTheList)
{
    window->state().session.launchMode = LaunchMode::Unattended;
    open(script("a.rip"));
    EXPECT_FALSE(std::filesystem::exists(places.recentScriptsFile()));
    // The list now names a script that does exist, so the empty menu comes from the launch mode
    // alone.
    writeLines(places.recentScriptsFile(), {script("b.rip")});
    EXPECT_TRUE(shownList().empty());
}
