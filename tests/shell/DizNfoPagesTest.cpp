// The Diz and Nfo pages and the zip comment menu item, clicked in the real
// window.

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>

#include "MainWindowFixture.h"
#include "extras/DizNumbering.h"
#include "extras/DizPage.h"
#include "extras/EditorFiles.h"
#include "extras/SettingsFile.h"
#include "extras/ZipCommentFile.h"
#include "platform/TextFile.h"
#include "shell/BevelPanel.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class ExtrasPages : public MainWindowFixture {
protected:
    void click(Page page, QAbstractButton* b)
    {
        window->showPage(page);
        QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
    }
    static void type(QLineEdit* edit, const char* text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    static QColor boxColour(const QLineEdit* box) { return box->palette().color(QPalette::Base); }
    static QColor systemColour(QPalette::ColorRole role) { return QApplication::palette().color(role); }
    static std::string panel(const BevelPanel* panel) { return panel->text().toStdString(); }
};

} // namespace

TEST_F(ExtrasPages, NumberingOptionsSwitchTheBoxesAndTheTestButton)
{
    ASSERT_NE(systemColour(QPalette::Base), systemColour(QPalette::Button));
    EXPECT_FALSE(part<QPushButton>(dizPage(*window), "testButton")->isEnabled());
    EXPECT_EQ(boxColour(part<QLineEdit>(dizPage(*window), "columnEdit")), systemColour(QPalette::Button));

    click(Page::Diz, part<QRadioButton>(dizPage(*window), "numberingOption"));
    EXPECT_TRUE(window->job().dizAutoNumber());
    EXPECT_TRUE(part<QPushButton>(dizPage(*window), "testButton")->isEnabled());
    for (QLineEdit* box :
         {part<QLineEdit>(dizPage(*window), "columnEdit"), part<QLineEdit>(dizPage(*window), "lineEdit")})
        EXPECT_EQ(boxColour(box), systemColour(QPalette::Base)) << box->objectName().toStdString();
    type(part<QLineEdit>(dizPage(*window), "columnEdit"), "6");
    type(part<QLineEdit>(dizPage(*window), "lineEdit"), "5");

    click(Page::Diz, part<QRadioButton>(dizPage(*window), "noNumberingOption"));
    EXPECT_FALSE(window->job().dizAutoNumber());
    EXPECT_FALSE(part<QPushButton>(dizPage(*window), "testButton")->isEnabled());
    EXPECT_EQ(window->job().dizColumn(), "");
    EXPECT_EQ(window->job().dizLine(), "");
    for (QLineEdit* box :
         {part<QLineEdit>(dizPage(*window), "columnEdit"), part<QLineEdit>(dizPage(*window), "lineEdit")}) {
        EXPECT_EQ(box->text(), "");
        EXPECT_EQ(boxColour(box), systemColour(QPalette::Button)) << box->objectName().toStdString();
        EXPECT_TRUE(box->isEnabled()) << "the boxes are never disabled";
    }

    // Set in code, the option fires the same reaction.
    window->job().setDizAutoNumber(true);
    EXPECT_TRUE(part<QPushButton>(dizPage(*window), "testButton")->isEnabled());
}

TEST_F(ExtrasPages, BrowseShowsTheDizOrRefusesTheWorkingCopy)
{
    const std::string diz = dir.file("user/release.diz", "hello\r\n").string();
    dialogs.answerFile(diz);
    click(Page::Diz, part<QPushButton>(dizPage(*window), "browseButton"));
    EXPECT_EQ(panel(part<BevelPanel>(dizPage(*window), "dizPanel")), diz);
    EXPECT_EQ(readBytes(places.workingDiz()), std::string("hello\r\n"));

    dialogs.answerFile(places.workingDiz().string());
    click(Page::Diz, part<QPushButton>(dizPage(*window), "browseButton"));
    EXPECT_EQ(panel(part<BevelPanel>(dizPage(*window), "dizPanel")), "");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], errorMessage(kDizFromProgramFolder, Icon::Stop));
}

TEST_F(ExtrasPages, CreateAndEditOpenTheEditor)
{
    click(Page::Diz, part<QPushButton>(dizPage(*window), "createButton"));
    const std::string made = (places.tempFolder() / "file_id.diz").string();
    EXPECT_EQ(panel(part<BevelPanel>(dizPage(*window), "dizPanel")), made);
    click(Page::Diz, part<QPushButton>(dizPage(*window), "editButton"));
    click(Page::Nfo, part<QPushButton>(nfoPage(*window), "createButton"));
    const std::string nfo = (places.tempFolder() / "About.nfo").string();
    EXPECT_EQ(panel(part<BevelPanel>(nfoPage(*window), "nfoPanel")), nfo);
    click(Page::Nfo, part<QPushButton>(nfoPage(*window), "editButton"));
    EXPECT_EQ(launcher.editor, (std::vector<std::string>{made, made, nfo, nfo}));
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

// Nothing goes only to a terminal: each file that could not be opened is
// named in an error box with what is missing.
TEST_F(ExtrasPages, AnEditorThatCannotBeStartedIsNamedInAnErrorBox)
{
    launcher.problem = "no program for plain text is set up (xdg-mime query default text/plain names none)";
    const auto cannotOpen = [this](const fs::path& file) {
        return errorMessage("Cannot open " + file.string() + ": " + launcher.problem, Icon::Exclamation);
    };
    const fs::path diz = places.tempFolder() / "file_id.diz";
    const fs::path nfo = places.tempFolder() / "About.nfo";
    click(Page::Diz, part<QPushButton>(dizPage(*window), "createButton"));
    click(Page::Diz, part<QPushButton>(dizPage(*window), "editButton"));
    click(Page::Nfo, part<QPushButton>(nfoPage(*window), "createButton"));
    click(Page::Nfo, part<QPushButton>(nfoPage(*window), "editButton"));
    ASSERT_TRUE(writeLines(diz, {"a", "Disk ?\?/?? of the set"}));
    click(Page::Diz, part<QRadioButton>(dizPage(*window), "numberingOption"));
    type(part<QLineEdit>(dizPage(*window), "columnEdit"), "6");
    type(part<QLineEdit>(dizPage(*window), "lineEdit"), "2");
    click(Page::Diz, part<QPushButton>(dizPage(*window), "testButton"));

    ASSERT_EQ(dialogs.messages.size(), 7u);
    EXPECT_EQ(dialogs.messages[0].text, kSaveInEditorHint);
    EXPECT_EQ(dialogs.messages[1], cannotOpen(diz));
    EXPECT_EQ(dialogs.messages[2], cannotOpen(diz));
    EXPECT_EQ(dialogs.messages[3].text, kSaveInEditorHint);
    EXPECT_EQ(dialogs.messages[4], cannotOpen(nfo));
    EXPECT_EQ(dialogs.messages[5], cannotOpen(nfo));
    EXPECT_EQ(dialogs.messages[6], cannotOpen(places.dizTestCopy()));
    EXPECT_EQ(dialogs.messages[6].title, "Zarvo32 error");
    EXPECT_EQ(panel(part<BevelPanel>(dizPage(*window), "dizPanel")), diz.string())
        << "the new diz is made and chosen all the same";
    EXPECT_TRUE(window->state().session.dizTestPassed);
}

TEST_F(ExtrasPages, TestButtonShowsTheResultOrPointsAtTheColumn)
{
    window->job().setDizPath(dir.file("user/file_id.diz", "a\r\nDisk ?\?/?? of the set\r\n").string());
    click(Page::Diz, part<QRadioButton>(dizPage(*window), "numberingOption"));
    type(part<QLineEdit>(dizPage(*window), "columnEdit"), "6");
    type(part<QLineEdit>(dizPage(*window), "lineEdit"), "2");
    click(Page::Diz, part<QPushButton>(dizPage(*window), "testButton"));
    EXPECT_TRUE(window->state().session.dizTestPassed);
    EXPECT_FALSE(window->state().session.dizTestShowsResult);
    EXPECT_EQ(launcher.editor, std::vector<std::string>{places.dizTestCopy().string()});
    EXPECT_EQ(readBytes(places.dizTestCopy()), std::string("a\r\nDisk 01/99 of the set\r\n"));
    EXPECT_TRUE(dialogs.messages.empty());

    type(part<QLineEdit>(dizPage(*window), "columnEdit"), "17");
    window->showPage(Page::Source);
    part<QPushButton>(dizPage(*window), "testButton")->click();
    EXPECT_FALSE(window->state().session.dizTestPassed);
    EXPECT_EQ(window->currentPage(), Page::Diz);
    EXPECT_EQ(window->focusWidget(), part<QLineEdit>(dizPage(*window), "columnEdit"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], errorMessage(kColumnTooHigh, Icon::Exclamation));

    // A diz that went away: a message, a failed test, the program goes on.
    fs::remove(window->job().dizPath());
    type(part<QLineEdit>(dizPage(*window), "columnEdit"), "6");
    click(Page::Diz, part<QPushButton>(dizPage(*window), "testButton"));
    EXPECT_FALSE(window->state().session.dizTestPassed);
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, kDizUnreadable);
    EXPECT_EQ(endStatus, -1);
}

TEST_F(ExtrasPages, ExtraBrowseWaitsForAKindAndFollowsIt)
{
    auto* extraBrowse = part<QPushButton>(nfoPage(*window), "extraBrowseButton");
    EXPECT_FALSE(extraBrowse->isEnabled());
    click(Page::Nfo, part<QRadioButton>(nfoPage(*window), "directoryOption"));
    EXPECT_TRUE(extraBrowse->isEnabled());
    // A drive without room is flagged while browsing, as in every folder dialog.
    drives.setFree("/r", 1000);
    drives.setFree("/cdrom", 0);
    dialogs.answerFolder("/r/extras", {"/cdrom/x", "/r/extras"});
    click(Page::Nfo, part<QPushButton>(nfoPage(*window), "extraBrowseButton"));
    EXPECT_EQ(panel(part<BevelPanel>(nfoPage(*window), "extraPanel")), "/r/extras");
    EXPECT_EQ(dialogs.statusLines, (std::vector<std::string>{"Invalid drive", "/r/extras"}));

    click(Page::Nfo, part<QRadioButton>(nfoPage(*window), "fileOption"));
    EXPECT_EQ(panel(part<BevelPanel>(nfoPage(*window), "extraPanel")), "/r/extras")
        << "switching the kind keeps the extra";
    dialogs.answerFile(std::nullopt);
    click(Page::Nfo, part<QPushButton>(nfoPage(*window), "extraBrowseButton"));
    EXPECT_EQ(panel(part<BevelPanel>(nfoPage(*window), "extraPanel")), "");
    ASSERT_EQ(dialogs.fileRequests.size(), 1u);
    EXPECT_EQ(dialogs.fileRequests[0].title, "Add extra file");
}

TEST_F(ExtrasPages, NfoBrowseAndCancel)
{
    dialogs.answerFile("/r/release.nfo");
    click(Page::Nfo, part<QPushButton>(nfoPage(*window), "browseButton"));
    EXPECT_EQ(panel(part<BevelPanel>(nfoPage(*window), "nfoPanel")), "/r/release.nfo");
    dialogs.answerFile(std::nullopt);
    click(Page::Nfo, part<QPushButton>(nfoPage(*window), "browseButton"));
    EXPECT_EQ(panel(part<BevelPanel>(nfoPage(*window), "nfoPanel")), "");
}

TEST_F(ExtrasPages, ZipCommentMenuItemTogglesItsCheckMark)
{
    QAction* item = windowAction(*window, "zipCommentAction");
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->isChecked());

    dialogs.answerFile(dir.file("user/big.txt", std::string(32001, 'x')).string());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], errorMessage(kZipHeaderTooLarge, Icon::Exclamation));

    dialogs.answerFile(dir.file("user/header.txt", "Our release").string());
    item->trigger();
    EXPECT_TRUE(item->isChecked());
    EXPECT_TRUE(window->state().settings.zipCommentOn);
    const std::string copy = (places.tempFolder() / "header.txt").string();
    EXPECT_EQ(window->state().settings.zipCommentPath, copy);
    EXPECT_EQ(readBytes(places.settingsFile()), "Vers=\r\n\r\n\r\n" + copy + "\r\n");

    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(fs::exists(copy));
}

TEST_F(ExtrasPages, AZipCommentHoldingTheZipEndSignatureIsRefusedWhenChosen)
{
    QAction* item = windowAction(*window, "zipCommentAction");
    ASSERT_TRUE(item);
    dialogs.answerFile(dir.file("user/art.txt", "\xdb\xdb\r\nPK\x05\x06\r\n").string());
    item->trigger();
    EXPECT_FALSE(item->isChecked());
    EXPECT_FALSE(window->state().settings.zipCommentOn);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], errorMessage(kZipHeaderHoldsEndSignature, Icon::Exclamation));
    EXPECT_FALSE(fs::exists(places.tempFolder() / "art.txt"));
}

TEST_F(ExtrasPages, CheckMarkFollowsTheStateSetAtStartUp)
{
    window->state().settings.zipCommentOn = true;
    auto* menu = fileMenu(*window);
    ASSERT_TRUE(menu);
    emit menu->aboutToShow();
    EXPECT_TRUE(windowAction(*window, "zipCommentAction")->isChecked());
}
