// The source, skip and zip pages' reactions in the real window.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <filesystem>

#include "Form1Fixture.h"
#include "WithoutReadOverride.h"
#include "analysis/DriveSpace.h"
#include "shell/ListBar.h"
#include "shell/SSPanel.h"

using namespace zarvo;

namespace {

class AnalysisPages : public Form1Fixture {
protected:
    void SetUp() override
    {
        Form1Fixture::SetUp();
        drives.setFree(places.homeDir.string(), 5000000000ULL);
        drives.setFree(dir.path().string(), 5000000000ULL);
        window->job().setWorkDrive(places.homeDir.string()); // as at start-up
    }

    std::string label(const char* name) { return control<QLabel>(name)->text().toStdString(); }
    void click(const char* name) { QTest::mouseClick(control<QPushButton>(name), Qt::LeftButton); }
};

TEST_F(AnalysisPages, BrowsedFolderIsMeasuredIntoTheSizeLabel)
{
    for (int i = 0; i < 3; ++i)
        dir.file("src/f" + std::to_string(i), std::string(1000000, 'x'));
    window->job().setSkipList("/old/*.*\r\n");
    dialogs.answerFolder((dir.path() / "src").string());
    // Seen while the label is painted before the measurement.
    bool browseOn = true, listBarOn = true;
    std::string shown;
    QTimer::singleShot(0, window.get(), [&] {
        browseOn = control<QPushButton>("Command2")->isEnabled();
        listBarOn = window->listBar()->isEnabled();
        shown = label("Label9");
    });
    click("Command2");
    EXPECT_FALSE(browseOn);
    EXPECT_FALSE(listBarOn);
    EXPECT_EQ(shown, "Calculating files and size");

    EXPECT_EQ(label("Label9"), "3,000,000 bytes in 3 files");
    EXPECT_FLOAT_EQ(window->state().sourceSizeMB, 3.0f);
    EXPECT_EQ(label("Label19"), "2.00 files");
    EXPECT_EQ(window->job().skipList(), "");
    EXPECT_TRUE(control<QPushButton>("Command2")->isEnabled());
    EXPECT_TRUE(window->listBar()->isEnabled());
    EXPECT_TRUE(dialogs.messages.empty());
}

// A link to a file outside the source is packed, so it is measured; a
// folder that cannot be read is said after the byte count.
TEST_F(AnalysisPages, LinkedFilesCountAndUnreadableFoldersShowInTheSizeLabel)
{
    namespace fs = std::filesystem;
    dir.file("src/f", std::string(1000000, 'x'));
    dir.file("elsewhere/big.bin", std::string(2000000, 'b'));
    fs::create_symlink(dir.path() / "elsewhere/big.bin", dir.path() / "src/big.bin");
    dir.file("src/locked/inside", "not counted");
    fs::permissions(dir.path() / "src/locked", fs::perms::none);
    dialogs.answerFolder((dir.path() / "src").string());
    WithoutReadOverride asAUser;
    ASSERT_TRUE(asAUser.active());
    click("Command2");
    EXPECT_EQ(label("Label9"), "3,000,000 bytes in 2 files, 1 folder unreadable");
    EXPECT_FLOAT_EQ(window->state().sourceSizeMB, 3.0f);
    EXPECT_EQ(label("Label19"), "2.00 files");
}

TEST_F(AnalysisPages, UnmeasurableFolderSaysSo)
{
    dialogs.answerFolder((dir.path() / "gone").string());
    click("Command2");
    EXPECT_EQ(label("Label9"), "Error");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], errorMessage("Error calculating source bytes"));
}

TEST_F(AnalysisPages, ImageAnsweredNoSwitchesTheZipControlsOffUntilTheBoxIsCleared)
{
    auto* iso = control<QCheckBox>("Check2");
    auto* size = control<QScrollBar>("VScroll1");
    iso->click();
    EXPECT_EQ(size->value(), 10);
    EXPECT_EQ(control<SSPanel>("SSPanel6")->text(), "5 M");

    window->job().setZipFolder("/zips");
    control<QRadioButton>("Option3")->click();
    control<QLineEdit>("Text2")->setText("6");
    control<QLineEdit>("Text6")->setText("5");
    const auto image = dir.file("disc.iso", std::string(2500000, 'i'));
    dialogs.answerFile(image.string());
    dialogs.answerMessage(Button::No);
    click("Command2");
    EXPECT_EQ(label("Label9"), "2,500,000 Total bytes");
    EXPECT_FALSE(control<QPushButton>("Command10")->isEnabled());
    EXPECT_FALSE(control<QWidget>("Picture2")->isEnabled());
    EXPECT_FALSE(control<QCheckBox>("SSCheck2")->isEnabled());
    EXPECT_EQ(control<SSPanel>("SSPanel5")->text(), "");
    EXPECT_TRUE(control<QRadioButton>("Option1")->isChecked());
    EXPECT_FALSE(window->job().dizAutoNumber());
    EXPECT_EQ(window->job().dizColumn(), "");
    EXPECT_EQ(window->job().dizLine(), "");
    EXPECT_FALSE(control<QPushButton>("Command3")->isEnabled());

    size->setValue(4);
    EXPECT_EQ(size->value(), 10) << "an image keeps volumes of 5 MB or more";

    iso->click();
    EXPECT_EQ(size->value(), 3);
    EXPECT_TRUE(control<QPushButton>("Command10")->isEnabled());
    EXPECT_TRUE(control<QWidget>("Picture2")->isEnabled());
    EXPECT_EQ(control<SSPanel>("SSPanel8")->text(), "");
    EXPECT_EQ(label("Label9"), "");
    EXPECT_TRUE(window->job().wrapInZips());
}

TEST_F(AnalysisPages, DriveWithoutRoomSendsTheListBackHome)
{
    auto* list = control<QComboBox>("Drive1");
    const std::string media = (dir.path() / "media").string();
    drives.setFree(media, 1999999);
    list->setCurrentIndex(list->findText(QString::fromStdString(media)));
    EXPECT_EQ(list->currentText().toStdString(), places.homeDir.string());
    EXPECT_EQ(window->job().workDrive(), places.homeDir.string());
    EXPECT_EQ(label("Label13"), ShowWorkDriveSpace(5000000000ULL));

    drives.setFree(media, 2600000);
    list->setCurrentIndex(list->findText(QString::fromStdString(media)));
    EXPECT_EQ(window->job().workDrive(), media);
    EXPECT_EQ(label("Label13"), ShowWorkDriveSpace(2600000));
}

TEST_F(AnalysisPages, VolumeSizeShowsItsPanelAndLimitsTheName)
{
    auto* size = control<QScrollBar>("VScroll1");
    auto* name = control<QLineEdit>("Text3");
    size->setValue(0);
    EXPECT_EQ(control<SSPanel>("SSPanel6")->text(), "1 Max file");
    EXPECT_EQ(label("Label19"), "1.00 file");
    EXPECT_EQ(name->maxLength(), 20);
    window->job().setArchiveName("abcdefghij");

    window->state().sourceSizeMB = 650.0f;
    size->setValue(3);
    EXPECT_EQ(control<SSPanel>("SSPanel6")->text(), "1.44 M");
    EXPECT_EQ(label("Label19"), "433.33 files");
    EXPECT_EQ(name->text(), "abcde");
    EXPECT_EQ(name->toolTip(), "abcde");
}

TEST_F(AnalysisPages, ZipFolderOnAFullDriveIsRefused)
{
    window->job().setSourcePath("/src");
    drives.setFree("/cdrom", 0);
    dialogs.answerFolder("/cdrom/zips", {"/cdrom"});
    click("Command10");
    EXPECT_EQ(label("Label14"), "Free space 0 M");
    EXPECT_EQ(control<SSPanel>("SSPanel5")->text(), "");
    EXPECT_EQ(dialogs.statusLines, std::vector<std::string>{"Invalid drive"});
}

TEST_F(AnalysisPages, SkipBrowseWithoutSourceShowsTheSourcePage)
{
    window->showPage(Page::Skip);
    click("Command1");
    EXPECT_EQ(window->currentPage(), Page::Source);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "You must pick a source drive or directory first");
}

TEST_F(AnalysisPages, SkipEntriesForAFolderAndAFileThenClear)
{
    window->job().setSourcePath("/games/doom");
    dialogs.answerFolder("/games/doom/demos");
    click("Command1");
    control<QRadioButton>("Option5")->click();
    dialogs.answerFile("/games/doom2/x.txt");
    click("Command1");
    EXPECT_EQ(window->job().skipList(), "/games/doom/demos/*.*\r\n/games/doom2/x.txt\r\n");
    click("Command14");
    EXPECT_EQ(window->job().skipList(), "");
}

} // namespace
