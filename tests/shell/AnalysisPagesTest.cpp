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

#include "MainWindowFixture.h"
#include "WithoutReadOverride.h"
#include "analysis/DriveSpace.h"
#include "shell/BevelPanel.h"
#include "shell/ListBar.h"

using namespace zarvo;

namespace {

class AnalysisPages : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        drives.setFree(places.homeDir.string(), 5000000000ULL);
        drives.setFree(dir.path().string(), 5000000000ULL);
        window->job().setWorkDrive(places.homeDir.string()); // as at start-up
    }

    static std::string label(const QLabel* label) { return label->text().toStdString(); }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }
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
        browseOn = part<QPushButton>(sourcePage(*window), "browseButton")->isEnabled();
        listBarOn = listBar(*window)->isEnabled();
        shown = label(part<QLabel>(sourcePage(*window), "sourceSizeLabel"));
    });
    click(part<QPushButton>(sourcePage(*window), "browseButton"));
    EXPECT_FALSE(browseOn);
    EXPECT_FALSE(listBarOn);
    EXPECT_EQ(shown, "Calculating files and size");

    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "sourceSizeLabel")), "3,000,000 bytes in 3 files");
    EXPECT_FLOAT_EQ(window->state().source.sizeMB, 3.0f);
    EXPECT_EQ(label(part<QLabel>(zipPage(*window), "estimateLabel")), "2.00 files");
    EXPECT_EQ(window->job().skipList(), "");
    EXPECT_TRUE(part<QPushButton>(sourcePage(*window), "browseButton")->isEnabled());
    EXPECT_TRUE(listBar(*window)->isEnabled());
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
    click(part<QPushButton>(sourcePage(*window), "browseButton"));
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "sourceSizeLabel")),
              "3,000,000 bytes in 2 files, 1 folder unreadable");
    EXPECT_FLOAT_EQ(window->state().source.sizeMB, 3.0f);
    EXPECT_EQ(label(part<QLabel>(zipPage(*window), "estimateLabel")), "2.00 files");
}

TEST_F(AnalysisPages, UnmeasurableFolderSaysSo)
{
    dialogs.answerFolder((dir.path() / "gone").string());
    click(part<QPushButton>(sourcePage(*window), "browseButton"));
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "sourceSizeLabel")), "Error");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], errorMessage("Error calculating source bytes"));
}

TEST_F(AnalysisPages, ImageAnsweredNoSwitchesTheZipControlsOffUntilTheBoxIsCleared)
{
    auto* iso = part<QCheckBox>(sourcePage(*window), "isoCheck");
    auto* size = part<RisingScrollBar>(zipPage(*window), "sizeBar");
    iso->click();
    EXPECT_EQ(size->value(), 10);
    EXPECT_EQ(part<BevelPanel>(zipPage(*window), "sizePanel")->text(), "5 M");

    window->job().setZipFolder("/zips");
    part<QRadioButton>(dizPage(*window), "numberingOption")->click();
    part<QLineEdit>(dizPage(*window), "columnEdit")->setText("6");
    part<QLineEdit>(dizPage(*window), "lineEdit")->setText("5");
    const auto image = dir.file("disc.iso", std::string(2500000, 'i'));
    dialogs.answerFile(image.string());
    dialogs.answerMessage(Button::No);
    click(part<QPushButton>(sourcePage(*window), "browseButton"));
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].title, "Save as Zip's or Rar's/Ace's");
    EXPECT_EQ(dialogs.messages[0].buttons, Buttons::YesNo);
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "sourceSizeLabel")), "2,500,000 Total bytes");
    EXPECT_FALSE(part<QPushButton>(zipPage(*window), "browseButton")->isEnabled());
    EXPECT_FALSE(skipPage(*window)->isEnabled());
    EXPECT_FALSE(part<QCheckBox>(zipPage(*window), "maxZipCompressionCheck")->isEnabled());
    EXPECT_EQ(part<BevelPanel>(zipPage(*window), "zipFolderPanel")->text(), "");
    EXPECT_TRUE(part<QRadioButton>(dizPage(*window), "noNumberingOption")->isChecked());
    EXPECT_FALSE(window->job().dizAutoNumber());
    EXPECT_EQ(window->job().dizColumn(), "");
    EXPECT_EQ(window->job().dizLine(), "");
    EXPECT_FALSE(part<QPushButton>(dizPage(*window), "testButton")->isEnabled());

    size->setValue(4);
    EXPECT_EQ(size->value(), 10) << "an image keeps volumes of 5 MB or more";

    iso->click();
    EXPECT_EQ(size->value(), 3);
    EXPECT_TRUE(part<QPushButton>(zipPage(*window), "browseButton")->isEnabled());
    EXPECT_TRUE(skipPage(*window)->isEnabled());
    EXPECT_TRUE(part<QCheckBox>(zipPage(*window), "maxZipCompressionCheck")->isEnabled());
    EXPECT_EQ(part<BevelPanel>(sourcePage(*window), "sourcePanel")->text(), "");
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "sourceSizeLabel")), "");
    EXPECT_TRUE(window->job().wrapInZips());
}

TEST_F(AnalysisPages, DriveWithoutRoomSendsTheListBackHome)
{
    auto* list = part<QComboBox>(sourcePage(*window), "driveCombo");
    const std::string media = (dir.path() / "media").string();
    drives.setFree(media, 1999999);
    list->setCurrentIndex(list->findText(QString::fromStdString(media)));
    EXPECT_EQ(list->currentText().toStdString(), places.homeDir.string());
    EXPECT_EQ(window->job().workDrive(), places.homeDir.string());
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "freeSpaceLabel")), ShowWorkDriveSpace(5000000000ULL));

    drives.setFree(media, 2600000);
    list->setCurrentIndex(list->findText(QString::fromStdString(media)));
    EXPECT_EQ(window->job().workDrive(), media);
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "freeSpaceLabel")), ShowWorkDriveSpace(2600000));
}

TEST_F(AnalysisPages, VolumeSizeShowsItsPanelAndLimitsTheName)
{
    auto* size = part<RisingScrollBar>(zipPage(*window), "sizeBar");
    auto* name = part<QLineEdit>(zipPage(*window), "archiveNameEdit");
    size->setValue(0);
    EXPECT_EQ(part<BevelPanel>(zipPage(*window), "sizePanel")->text(), "1 Max file");
    EXPECT_EQ(label(part<QLabel>(zipPage(*window), "estimateLabel")), "1.00 file");
    EXPECT_EQ(name->maxLength(), 20);
    window->job().setArchiveName("abcdefghij");

    window->state().source.sizeMB = 650.0f;
    size->setValue(3);
    EXPECT_EQ(part<BevelPanel>(zipPage(*window), "sizePanel")->text(), "1.44 M");
    EXPECT_EQ(label(part<QLabel>(zipPage(*window), "estimateLabel")), "433.33 files");
    EXPECT_EQ(name->text(), "abcde");
    EXPECT_EQ(name->toolTip(), "abcde");
}

TEST_F(AnalysisPages, ZipFolderOnAFullDriveIsRefused)
{
    window->job().setSourcePath("/src");
    drives.setFree("/cdrom", 0);
    dialogs.answerFolder("/cdrom/zips", {"/cdrom"});
    click(part<QPushButton>(zipPage(*window), "browseButton"));
    EXPECT_EQ(label(part<QLabel>(zipPage(*window), "freeSpaceLabel")), "Free space 0 M");
    EXPECT_EQ(part<BevelPanel>(zipPage(*window), "zipFolderPanel")->text(), "");
    EXPECT_EQ(dialogs.statusLines, std::vector<std::string>{"Invalid drive"});
}

TEST_F(AnalysisPages, SkipBrowseWithoutSourceShowsTheSourcePage)
{
    window->showPage(Page::Skip);
    click(part<QPushButton>(skipPage(*window), "browseButton"));
    EXPECT_EQ(window->currentPage(), Page::Source);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "You must pick a source drive or directory first");
}

TEST_F(AnalysisPages, SkipEntriesForAFolderAndAFileThenClear)
{
    window->job().setSourcePath("/games/doom");
    dialogs.answerFolder("/games/doom/demos");
    click(part<QPushButton>(skipPage(*window), "browseButton"));
    part<QRadioButton>(skipPage(*window), "fileOption")->click();
    dialogs.answerFile("/games/doom2/x.txt");
    click(part<QPushButton>(skipPage(*window), "browseButton"));
    EXPECT_EQ(window->job().skipList(), "/games/doom/demos/*.*\r\n/games/doom2/x.txt\r\n");
    click(part<QPushButton>(skipPage(*window), "clearButton"));
    EXPECT_EQ(window->job().skipList(), "");
}

} // namespace
