// What the window offers for a stopped run's volumes: the page's Finish
// release and Delete volumes, File > Finish a release..., and the finish
// offered in place of "Overwrite?".

#include <QAction>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>

#include "MainWindowFixture.h"
#include "ScriptedArchiver.h"
#include "SourceTree.h"
#include "ZipContents.h"
#include "job/Notation.h"
#include "run/LeftVolumes.h"
#include "run/ReleaseRecord.h"
#include "run/RunEndings.h"
#include "shell/FinishReleaseDialog.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// A job of two volumes whose second zip cannot take its name (a folder
// holds it), so the run stops with one volume and the record left.
class FinishFromTheWindow : public MainWindowFixture {
protected:
    ProcessRunner* processRunner() override { return &runner; }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        PackagingJob& job = window->job();
        job.setSourcePath(dir.folder("src").string());
        job.setArchiveName("demo");
        job.setWorkDrive(places.homeDir.string());
        job.setDizPath(dir.file("user/file_id.diz", "Demo\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        job.setZipFolder(dir.folder("zips").string());
        runner.action = [this](const std::string& cmdline) {
            work = ArchiveFolderOf(cmdline);
            writeNoiseFile(work / "demo.part1.rar", 1000, 1);
            writeNoiseFile(work / "demo.part2.rar", 1000, 2);
            runningWhenArchived = windowAction(*window, "finishReleaseAction")->isEnabled();
        };
    }

    // The run stops at zip 2 and leaves its release to finish.
    void stopAtTheSecondZip()
    {
        fs::create_directories(zips() / "demo02.zip");
        window->startRun();
        ASSERT_EQ(label("currentFileLabel")->text(), "Failed") << label("hintLabel")->text().toStdString();
        ASSERT_EQ(FileNamesIn(zips()), (std::vector<std::string>{"demo01.zip", "demo02.zip"}))
            << label("hintLabel")->text().toStdString();
        ASSERT_TRUE(HoldsReleaseRecord(work)) << "the run left no record";
        fs::remove(zips() / "demo02.zip");
    }

    QLabel* label(const char* name) const { return part<QLabel>(progressPage(*window), name); }
    QPushButton* button(const char* name) const { return part<QPushButton>(progressPage(*window), name); }
    bool shown(const char* name) const { return button(name)->isVisibleTo(progressPage(*window)); }
    fs::path zips() const { return dir.path() / "zips"; }

    ScriptedArchiver runner;
    fs::path work;
    bool runningWhenArchived = true;
};

// A folder of volumes and a record, as a stopped run leaves it.
fs::path leftFolder(TempDir& dir, const std::string& relative, int volumes)
{
    fs::path folder = dir.folder(relative);
    for (int i = 1; i <= volumes; ++i)
        dir.file(relative + "/demo.part" + std::to_string(i) + ".rar", "volume");
    dir.file(relative + "/" + kReleaseRecordName, "record");
    return folder;
}

} // namespace

// The two buttons stand in the bar's place only for a folder that holds a
// record; Open folder stays for any folder of volumes.
TEST_F(FinishFromTheWindow, TheButtonsShowOnlyForAFolderThatCanBeFinished)
{
    const struct {
        const char* ending;
        RunEnd end;
        bool offered;
        bool folderShown;
    } cases[] = {
        {"failed, with a record", {false, "/h/Zarvo001", "", true, 3}, true, true},
        {"failed, without a record", {false, "/h/Zarvo001", "", false, 3}, false, true},
        {"complete", {true, "/h/zips", "", false, 0}, false, true},
        {"failed, nothing left", {false, "", "", false, 0}, false, false},
    };
    window->showPage(Page::Progress);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        window->showRunEnd(c.end);
        EXPECT_EQ(shown("finishButton"), c.offered);
        EXPECT_EQ(shown("deleteVolumesButton"), c.offered);
        EXPECT_EQ(part<QWidget>(progressPage(*window), "progressBarPanel")->isVisibleTo(progressPage(*window)),
                  !c.offered);
        EXPECT_EQ(shown("openFolderButton"), c.folderShown);
    }
}

// A run that stops in its zips offers the finish; the finish makes the zip
// the run did not, and the page ends as a run's.
TEST_F(FinishFromTheWindow, FinishReleaseOnTheFailedPageMakesTheZipsLeft)
{
    stopAtTheSecondZip();
    EXPECT_TRUE(shown("finishButton"));
    EXPECT_TRUE(shown("deleteVolumesButton"));
    EXPECT_EQ(FileNamesIn(zips()), std::vector<std::string>{"demo01.zip"});

    QTest::mouseClick(button("finishButton"), Qt::LeftButton);

    EXPECT_EQ(label("currentFileLabel")->text(), "Ripping complete");
    EXPECT_EQ(FileNamesIn(zips()), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
    EXPECT_TRUE(ReadZip(zips() / "demo02.zip"));
    EXPECT_FALSE(fs::exists(work)) << "the work folder goes with its last volume";
    EXPECT_FALSE(shown("finishButton"));
    EXPECT_FALSE(shown("deleteVolumesButton"));
}

// A folder whose record went meanwhile is refused with the reason, in a box.
TEST_F(FinishFromTheWindow, AFolderThatLostItsRecordIsRefusedWithTheReason)
{
    stopAtTheSecondZip();
    fs::remove(ReleaseRecordPath(work));
    dialogs.answerMessage(Button::Ok);
    QTest::mouseClick(button("finishButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, work.string() + " holds no record of a set: run the job again");
    EXPECT_EQ(FileNamesIn(zips()), std::vector<std::string>{"demo01.zip"});
    EXPECT_TRUE(fs::exists(work / "demo.part2.rar"));
}

// Delete volumes asks first, naming the folder and the count; No leaves
// all, Yes removes that folder only, and the page says so.
TEST_F(FinishFromTheWindow, DeleteVolumesAsksFirstThenRemovesThatFolderOnly)
{
    const fs::path other = leftFolder(dir, "home/Zarvo007", 2);
    stopAtTheSecondZip();
    const Message question = DeleteVolumesQuestion(work, 1);
    EXPECT_EQ(question.text,
              "Delete the 1 volume in " + work.string() + "?\nThe release can't be finished after that.");
    EXPECT_EQ(question.buttons, Buttons::YesNo);

    dialogs.answerMessage(Button::No);
    QTest::mouseClick(button("deleteVolumesButton"), Qt::LeftButton);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], question);
    EXPECT_TRUE(fs::exists(work / "demo.part2.rar"));
    EXPECT_TRUE(shown("finishButton"));

    dialogs.answerMessage(Button::Yes);
    QTest::mouseClick(button("deleteVolumesButton"), Qt::LeftButton);
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(label("hintLabel")->text().toStdString(), "The volumes and " + work.string() + " were deleted");
    EXPECT_FALSE(shown("finishButton"));
    EXPECT_FALSE(shown("deleteVolumesButton"));
    EXPECT_FALSE(shown("openFolderButton"));
    EXPECT_EQ(FileNamesIn(other).size(), 3u) << "another run's folder stays as it was";
    EXPECT_EQ(FileNamesIn(zips()), std::vector<std::string>{"demo01.zip"});
}

// File > Finish a release... lists what can be finished on the work drive;
// OK finishes the one chosen. Off while a run goes on.
TEST_F(FinishFromTheWindow, TheFileMenuListsTheReleasesToFinishAndFinishesTheOneChosen)
{
    windowAction(*window, "finishReleaseAction")->trigger();
    ASSERT_TRUE(finishDialog(*window));
    EXPECT_TRUE(finishDialog(*window)->isVisible());
    EXPECT_EQ(finishDialog(*window)->releaseList->count(), 0);
    EXPECT_TRUE(finishDialog(*window)->emptyLabel->isVisibleTo(finishDialog(*window)));
    EXPECT_EQ(finishDialog(*window)->emptyLabel->text().toStdString(),
              "No work folder on " + window->job().workDrive() + " holds a release to finish.");
    EXPECT_FALSE(finishDialog(*window)->okButton->isEnabled());
    QTest::mouseClick(finishDialog(*window)->cancelButton, Qt::LeftButton);

    stopAtTheSecondZip();
    EXPECT_FALSE(runningWhenArchived) << "the item is off while a run goes on";
    EXPECT_TRUE(windowAction(*window, "finishReleaseAction")->isEnabled());
    windowAction(*window, "finishReleaseAction")->trigger();
    QListWidget* list = finishDialog(*window)->releaseList;
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->item(0)->text().toStdString(), "demo: 1 volume left, " +
                                                       thousands(fs::file_size(work / "demo.part2.rar")) +
                                                       " bytes, in " + work.string());
    EXPECT_FALSE(finishDialog(*window)->emptyLabel->isVisibleTo(finishDialog(*window)));
    EXPECT_TRUE(finishDialog(*window)->okButton->isEnabled());
    QTest::mouseClick(finishDialog(*window)->okButton, Qt::LeftButton);

    EXPECT_FALSE(finishDialog(*window)->isVisible());
    EXPECT_EQ(label("currentFileLabel")->text(), "Ripping complete");
    EXPECT_EQ(FileNamesIn(zips()), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
    EXPECT_FALSE(fs::exists(work));
}

// A new run into the zips a stopped run left asks first whether to finish
// that release: Yes finishes it, No goes on to "Overwrite?".
TEST_F(FinishFromTheWindow, ARunOverAStoppedRunsZipsOffersToFinishItFirst)
{
    stopAtTheSecondZip();
    const auto release = UnfinishedReleaseOfJob(window->job(), FinishableReleases(window->job().workDrive()));
    ASSERT_TRUE(release);
    const Message offer = FinishInsteadQuestion(*release);
    EXPECT_EQ(offer.text, "The zips of demo in the zip directory were made by a run that stopped: 1 volume of it "
                          "remains in " +
                              work.string() + "\nFinish that release instead?");

    dialogs.answerMessage(Button::No);
    dialogs.answerMessage(Button::Cancel); // "Overwrite?"
    window->startRun();
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], offer);
    EXPECT_EQ(dialogs.messages[1].text.rfind("Duplicate zip name in zip directory\nOverwrite?", 0), 0u);
    EXPECT_TRUE(fs::exists(work / "demo.part2.rar")) << "nothing ran";

    dialogs.messages.clear();
    const size_t runsBefore = runner.lines.size();
    dialogs.answerMessage(Button::Yes);
    window->startRun();
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], offer);
    EXPECT_EQ(runner.lines.size(), runsBefore) << "the archiver did not run again";
    EXPECT_EQ(label("currentFileLabel")->text(), "Ripping complete");
    EXPECT_EQ(FileNamesIn(zips()), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
    EXPECT_FALSE(fs::exists(work));
}
