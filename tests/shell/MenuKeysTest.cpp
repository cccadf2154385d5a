/*
 * Checks the key text the menus show, and that Ctrl+O, Ctrl+S and Ctrl+Q sent to the window open
 * the script dialogs or close the window.
 */
#include <QAction>
#include <QKeySequence>
#include <QMenu>

#include "MainWindowFixture.h"

using namespace zarvo;

namespace {

// The key text the menu shows beside an entry.
QString shownKey(const QAction* action)
{
    const QString text = action->text();
    // Qt draws what follows a tab in an entry's text in the shortcut column, so "Save", a tab and
    // "Ctrl+S" give "Ctrl+S". Without a tab the action's real shortcut is shown.
    const qsizetype tab = text.indexOf('\t');
    return tab >= 0 ? text.mid(tab + 1) : action->shortcut().toString(QKeySequence::NativeText);
}

} // namespace

TEST_F(MainWindowFixture, MenusShowTheKeysOfTheirEntries)
{
    const std::pair<QAction*, const char*> cases[] = {{windowAction(*window, "openScriptAction"), "Ctrl+O"},
                                                      {windowAction(*window, "saveScriptAction"), "Ctrl+S"},
                                                      {windowAction(*window, "exitAction"), "Ctrl+Q"},
                                                      {windowAction(*window, "helpContentsAction"), "F1"}};
    for (const auto& [action, key] : cases) {
        SCOPED_TRACE(key);
        EXPECT_EQ(shownKey(action).toStdString(), key);
    }
    // The letters keep working in the menus.
    EXPECT_EQ(windowAction(*window, "openScriptAction")->text().toStdString(), "&Open script...");
    EXPECT_EQ(windowAction(*window, "exitAction")->text().toStdString(), "E&xit");
}

TEST_F(MainWindowFixture, CtrlOAndCtrlSOpenTheScriptDialogs)
{
    const std::string saved = (dir.path() / "job.rip").string();
    // One answer for each key press, in order: the open dialog gets no file, the first save gets
    // job.rip and the second save gets none.
    dialogs.answerFile(std::nullopt);
    dialogs.answerFile(saved);
    dialogs.answerFile(std::nullopt);
    QTest::keyClick(window.get(), Qt::Key_O, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);

    ASSERT_EQ(dialogs.fileRequests.size(), 3u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Open script");
    EXPECT_EQ(dialogs.fileRequests[1].title, "Save script");
    // No script was opened, so the first save has no name to offer and shows the pattern instead.
    EXPECT_EQ(dialogs.fileRequests[1].fileName, "*.rip");
    // Saved once, the dialog offers the script's own name.
    EXPECT_EQ(dialogs.fileRequests[2].title, "Save script");
    EXPECT_EQ(dialogs.fileRequests[2].fileName, "job.rip");
}

TEST_F(MainWindowFixture, CtrlQClosesTheWindow)
{
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(window->isVisible());
}
