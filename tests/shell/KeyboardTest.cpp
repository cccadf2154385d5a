// The real window with the keyboard alone: key events only, no clicks;
// the dialogs are answered by the scripted dialog port.

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QToolButton>

#include "MainWindowFixture.h"
#include "ScriptedArchiver.h"
#include "ZipContents.h"
#include "extras/Nfo.h"
#include "shell/ListBar.h"
#include "shell/MakerLinks.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class Keyboard : public MainWindowFixture {
protected:
    ProcessRunner* processRunner() override { return &archiver; }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    }
    void TearDown() override { popupMenu(*window)->hide(); }

    // The key goes where the user's keys go: to the widget with the focus
    // (an open pop-up menu takes them first).
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget* to = QApplication::activePopupWidget();
        if (!to)
            to = QApplication::focusWidget();
        ASSERT_NE(to, nullptr) << "nothing has the focus";
        QTest::keyClick(to, key, modifiers);
    }
    void type(const char* text)
    {
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClicks(QApplication::focusWidget(), text);
    }
    // Tab until the control has the focus; false when it never comes.
    bool tabTo(const char* name)
    {
        for (int i = 0; i < 20; ++i) {
            if (focused() == name)
                return true;
            press(Qt::Key_Tab);
        }
        return false;
    }
    std::string focused() const
    {
        QWidget* f = QApplication::focusWidget();
        return f ? f->objectName().toStdString() : std::string();
    }
    // Into the list bar from the page with Shift+Tab.
    bool backToListBar()
    {
        for (int i = 0; i < 20; ++i) {
            if (listBar(*window)->isAncestorOf(QApplication::focusWidget()))
                return true;
            press(Qt::Key_Tab, Qt::ShiftModifier);
        }
        return false;
    }
    // In the list bar: the arrow keys to the item, then the key that chooses it.
    void chooseInListBar(const char* key, Qt::Key choose = Qt::Key_Return)
    {
        const QString target = listBar(*window)->objectName() + "_item_" + key;
        for (int i = 0; i < 10 && QApplication::focusWidget()->objectName() != target; ++i)
            press(Qt::Key_Down);
        for (int i = 0; i < 10 && QApplication::focusWidget()->objectName() != target; ++i)
            press(Qt::Key_Up);
        ASSERT_EQ(QApplication::focusWidget()->objectName(), target);
        press(choose);
    }

    ScriptedArchiver archiver;
};

std::string barName(const char* part)
{
    return std::string("listBar_") + part;
}

} // namespace

TEST_F(Keyboard, TabGoesFromTheListBarThroughTheShownPageAndBack)
{
    // A group of options is one stop, at the chosen one (the arrows move in it).
    const std::pair<Page, std::vector<std::string>> pages[] = {
        {Page::Source, {"browseButton", "isoCheck", "driveCombo"}},
        {Page::Skip, {"skipListEdit", "directoryOption", "browseButton", "clearButton"}},
        {Page::Diz,
         {"browseButton", "createButton", "editButton", "numberingOption", "columnEdit", "lineEdit", "testButton"}},
        {Page::Nfo, {"browseButton", "createButton", "editButton", "fileOption", "firstZipOnlyCheck"}},
        {Page::Zip,
         {"browseButton", "sizeBar", "archiveNameEdit", "rarOption", "compressionCombo", "maxZipCompressionCheck"}},
        {Page::Progress, {"abortButton", "exitButton"}},
        {Page::About, {"webLinkPanel", "emailLinkPanel"}},
    };
    // The numbering boxes and Test are off until numbering is chosen.
    window->job().setDizAutoNumber(true);
    window->job().setDizPath(dir.file("file_id.diz", "x\r\n").string());
    for (const auto& [page, controls] : pages) {
        window->showPage(page);
        listBar(*window)->tabStop()->setFocus(Qt::TabFocusReason);
        std::vector<std::string> order;
        for (size_t i = 0; i <= controls.size(); ++i) {
            press(Qt::Key_Tab);
            order.push_back(focused());
        }
        std::vector<std::string> expected = controls;
        expected.push_back(barName("item_Source"));
        EXPECT_EQ(order, expected) << "page " << static_cast<int>(page);
    }
}

TEST_F(Keyboard, ListBarItemsAreChosenWithTheArrowsAndEnterOrSpace)
{
    ListBar* bar = listBar(*window);
    bar->tabStop()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(focused(), barName("item_Source"));
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), barName("group_Main"));
    press(Qt::Key_Up);
    EXPECT_EQ(focused(), barName("group_Main")) << "the top stays the top";
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), barName("item_Diz"));
    press(Qt::Key_Return);
    EXPECT_EQ(window->currentPage(), Page::Diz);
    EXPECT_EQ(window->title(), " Diz");
    press(Qt::Key_Down);
    press(Qt::Key_Space);
    EXPECT_EQ(window->currentPage(), Page::Nfo);
    EXPECT_EQ(soundsPlayed(), (std::vector<std::string>{"type.wav", "type.wav"}));

    // The Help group's header at the bottom opens it; the focus stays on it.
    press(Qt::Key_End);
    EXPECT_EQ(focused(), barName("group_Help"));
    press(Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(bar->currentGroup(), 1);
    EXPECT_EQ(soundsPlayed().back(), "whoosh.wav");
    EXPECT_EQ(focused(), barName("group_Help"));
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(focused(), barName("item_About"));
    press(Qt::Key_Space);
    EXPECT_EQ(window->currentPage(), Page::About);

    // Tab leaves the bar for the page and Shift+Tab comes back to the same item.
    press(Qt::Key_Tab);
    EXPECT_EQ(focused(), "webLinkPanel");
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), barName("item_About"));
}

TEST_F(Keyboard, LinksOnTheAboutPageOpenWithEnterOrSpace)
{
    window->showPage(Page::About);
    part<BevelPanel>(aboutPage(*window), "emailLinkPanel")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Return);
    press(Qt::Key_Tab, Qt::ShiftModifier);
    EXPECT_EQ(focused(), "webLinkPanel");
    press(Qt::Key_Space);
    EXPECT_EQ(launcher.urls, (std::vector<std::string>{makerMailUrl(), kMakerWebAddress}));
}

TEST_F(Keyboard, MenuKeyAndShiftF10OpenThePopUpAtTheFocus)
{
    for (auto [key, modifiers] : {std::pair{Qt::Key_Menu, Qt::KeyboardModifiers(Qt::NoModifier)},
                                  std::pair{Qt::Key_F10, Qt::KeyboardModifiers(Qt::ShiftModifier)}}) {
        window->showPage(Page::Source);
        QWidget* browse = part<QPushButton>(sourcePage(*window), "browseButton");
        browse->setFocus(Qt::TabFocusReason);
        press(key, modifiers);
        QMenu* menu = popupMenu(*window);
        ASSERT_TRUE(menu->isVisible()) << key;
        EXPECT_EQ(menu->pos(), browse->mapToGlobal(browse->rect().center())) << key;
        press(Qt::Key_K); // S&kip
        EXPECT_FALSE(menu->isVisible());
        EXPECT_EQ(window->currentPage(), Page::Skip) << key;
    }
    // Also where a text box has the focus.
    window->showPage(Page::Zip);
    part<QLineEdit>(zipPage(*window), "archiveNameEdit")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Menu);
    ASSERT_TRUE(popupMenu(*window)->isVisible());
    press(Qt::Key_Up);
    EXPECT_EQ(popupMenu(*window)->activeAction(), windowAction(*window, "startRunAction"));
    press(Qt::Key_Escape);
    EXPECT_FALSE(popupMenu(*window)->isVisible());
    EXPECT_EQ(part<QLineEdit>(zipPage(*window), "archiveNameEdit")->text(), "");
}

TEST_F(Keyboard, VolumeSizeBarTakesTheArrows)
{
    window->showPage(Page::Zip);
    part<QPushButton>(zipPage(*window), "browseButton")->setFocus(Qt::TabFocusReason);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "sizeBar");
    press(Qt::Key_Up);
    EXPECT_EQ(window->job().volumeSize(), 4);
    press(Qt::Key_Down);
    press(Qt::Key_Down);
    EXPECT_EQ(window->job().volumeSize(), 2);
}

// Return and Enter press the focused push button, as Space does, on every
// page: each Browse opens its dialog.
TEST_F(Keyboard, ReturnAndEnterPressTheFocusedButton)
{
    struct Case {
        Page page;
        Qt::Key key;
        bool folderDialog;
    };
    for (const Case c : {Case{Page::Source, Qt::Key_Return, true}, Case{Page::Skip, Qt::Key_Enter, true},
                         Case{Page::Diz, Qt::Key_Return, false}, Case{Page::Nfo, Qt::Key_Enter, false},
                         Case{Page::Zip, Qt::Key_Return, true}}) {
        // Skip and Zip ask for a source first.
        window->job().setSourcePath(dir.folder("source").string());
        SCOPED_TRACE("page " + std::to_string(static_cast<int>(c.page)));
        window->showPage(c.page);
        listBar(*window)->tabStop()->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(tabTo("browseButton"));
        const size_t folders = dialogs.folderRequests.size();
        const size_t files = dialogs.fileRequests.size();
        if (c.folderDialog)
            dialogs.answerFolder(std::nullopt);
        else
            dialogs.answerFile(std::nullopt);
        press(c.key, c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        EXPECT_EQ(dialogs.folderRequests.size(), folders + (c.folderDialog ? 1 : 0));
        EXPECT_EQ(dialogs.fileRequests.size(), files + (c.folderDialog ? 0 : 1));
    }
    // Return in a text box presses nothing.
    window->showPage(Page::Zip);
    part<QLineEdit>(zipPage(*window), "archiveNameEdit")->setFocus(Qt::TabFocusReason);
    const size_t folders = dialogs.folderRequests.size();
    press(Qt::Key_Return);
    EXPECT_EQ(dialogs.folderRequests.size(), folders);
}

TEST_F(Keyboard, ReturnOnAbortDuringARunAbortsIt)
{
    PackagingJob& job = window->job();
    job.setSourcePath(dir.folder("source/demo").string());
    job.setDizPath(dir.file("user/file_id.diz", "DEMO\r\n").string());
    job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
    job.setZipFolder(dir.folder("zips").string());
    job.setArchiveName("demo");
    job.setWorkDrive(dir.folder("drive").string());
    archiver.whileRunning = [&] {
        QPushButton* abort = part<QPushButton>(progressPage(*window), "abortButton");
        abort->setFocus(Qt::TabFocusReason);
        QTest::keyClick(abort, Qt::Key_Return);
    };
    archiver.writes({"demo.part1.rar"});
    window->startRun();

    ASSERT_EQ(archiver.lines.size(), 1u);
    EXPECT_TRUE(window->state().run.abortRequested);
    EXPECT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Aborted");
    EXPECT_TRUE(FileNamesIn(dir.path() / "zips").empty()) << "no zip after Abort";
    EXPECT_TRUE(listBar(*window)->isEnabled());
}

TEST_F(Keyboard, AWholeJobFromTheKeyboardAlone)
{
    drives.setFree(dir.path().string(), 5000000000ULL);
    const fs::path source = dir.folder("games/demo");
    dir.file("games/demo/data.bin", std::string(3000, 'd'));
    dir.file("games/demo/demos/intro.bin", "intro");
    const fs::path diz = dir.file("user/file_id.diz", "DEMO RELEASE\r\nDisk [        ]\r\n");
    const fs::path nfo = dir.file("user/demo.nfo", "The demo nfo\r\n");
    const fs::path zips = dir.folder("zips");
    archiver.writes({"demo.part1.rar", "demo.part2.rar"});

    // Source page: Tab from the list bar to Browse, Space; the work drive
    // from the drive list.
    ASSERT_TRUE(listBar(*window)->isAncestorOf(QApplication::focusWidget())) << "the window starts in the list bar";
    dialogs.answerFolder(source.string());
    ASSERT_TRUE(tabTo("browseButton"));
    press(Qt::Key_Space);
    EXPECT_EQ(window->job().sourcePath(), source.string());
    EXPECT_EQ(part<QLabel>(sourcePage(*window), "sourceSizeLabel")->text(), "3,005 bytes in 2 files");
    ASSERT_TRUE(tabTo("driveCombo"));
    for (int i = 0; i < 2 && part<QComboBox>(sourcePage(*window), "driveCombo")->currentIndex() != 1; ++i)
        press(Qt::Key_Down);
    EXPECT_EQ(window->job().workDrive(), (dir.path() / "media").string());

    // Skip page from the pop-up (Menu key, k): a sub-folder.
    press(Qt::Key_Menu);
    press(Qt::Key_K);
    ASSERT_EQ(window->currentPage(), Page::Skip);
    dialogs.answerFolder((source / "demos").string());
    ASSERT_TRUE(tabTo("browseButton"));
    press(Qt::Key_Space);
    EXPECT_EQ(window->job().skipList(), (source / "demos").string() + "/*.*\r\n");

    // Diz page from the list bar: the file, numbering at column 7 of line 2.
    ASSERT_TRUE(backToListBar());
    chooseInListBar("Diz");
    ASSERT_EQ(window->currentPage(), Page::Diz);
    dialogs.answerFile(diz.string());
    ASSERT_TRUE(tabTo("browseButton"));
    press(Qt::Key_Space);
    ASSERT_TRUE(tabTo("noNumberingOption"));
    press(Qt::Key_Down);
    EXPECT_TRUE(part<QRadioButton>(dizPage(*window), "numberingOption")->isChecked());
    ASSERT_TRUE(tabTo("columnEdit"));
    type("7");
    press(Qt::Key_Tab);
    type("2");
    EXPECT_EQ(window->job().dizColumn(), "7");
    EXPECT_EQ(window->job().dizLine(), "2");

    // Nfo page with Shift+F10 and n.
    press(Qt::Key_F10, Qt::ShiftModifier);
    press(Qt::Key_N);
    ASSERT_EQ(window->currentPage(), Page::Nfo);
    dialogs.answerFile(nfo.string());
    ASSERT_TRUE(tabTo("browseButton"));
    press(Qt::Key_Space);
    EXPECT_EQ(window->job().nfoPath(), nfo.string());

    // Zip page: the folder, 2 MB volumes, the name.
    ASSERT_TRUE(backToListBar());
    chooseInListBar("Zip", Qt::Key_Space);
    ASSERT_EQ(window->currentPage(), Page::Zip);
    dialogs.answerFolder(zips.string());
    ASSERT_TRUE(tabTo("browseButton"));
    press(Qt::Key_Space);
    press(Qt::Key_Tab);
    ASSERT_EQ(focused(), "sizeBar");
    press(Qt::Key_Up);
    EXPECT_EQ(part<BevelPanel>(zipPage(*window), "sizePanel")->text(), "2 M");
    press(Qt::Key_Tab);
    type("demo");

    // Zarvo! from the list bar.
    ASSERT_TRUE(backToListBar());
    chooseInListBar("Zarvo!");

    ASSERT_EQ(archiver.lines.size(), 1u);
    EXPECT_NE(archiver.lines[0].find("-v2000000b"), std::string::npos) << archiver.lines[0];
    EXPECT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
    for (int k = 1; k <= 2; ++k) {
        const auto zip = ReadZip(zips / ("demo0" + std::to_string(k) + ".zip"));
        ASSERT_TRUE(zip.has_value()) << k;
        ASSERT_NE(zip->find("file_id.diz"), nullptr);
        EXPECT_EQ(zip->find("file_id.diz")->bytes, "DEMO RELEASE\r\nDisk [0" + std::to_string(k) + "/02   ]\r\n");
    }
    const auto first = ReadZip(zips / "demo01.zip");
    ASSERT_NE(first->find("demo.nfo"), nullptr);
    EXPECT_NE(first->find("demo.nfo")->bytes.find(kNfoTagLine), std::string::npos);
    EXPECT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Ripping complete");
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_EQ(endStatus, -1);
}
