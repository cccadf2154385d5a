// Folders and scripts dropped on the real window.

#include <QApplication>
#include <QCheckBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QWindow>

#include "CompleteJob.h"
#include "DragAndDrop.h"
#include "MainWindowFixture.h"
#include "OtherStart.h"
#include "ScriptBytes.h"
#include "ScriptedArchiver.h"
#include "job/ScriptFile.h"
#include "platform/SingleInstance.h"
#include "shell/ListBar.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class Drops : public MainWindowFixture {
protected:
    ProcessRunner* processRunner() override { return &archiver; }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        drives.setFree(dir.path().string(), 5000000000ULL);
        window->job().setWorkDrive(places.homeDir.string());
    }

    // Where a control lies in the window.
    QPoint over(const QWidget* w) const { return w->mapTo(window.get(), w->rect().center()); }

    using Result = DragResult;
    Result drag(const QMimeData& data, QPoint at, Qt::DropActions actions = kFileManagerActions)
    {
        return DragOnto(*window, data, at, actions);
    }

    static std::string label(const QLabel* label) { return label->text().toStdString(); }

    ScriptedArchiver archiver;
};

} // namespace

TEST_F(Drops, FolderBecomesTheMeasuredSourceAsBrowseMakesIt)
{
    for (int i = 0; i < 3; ++i)
        dir.file("game/f" + std::to_string(i), std::string(1000000, 'x'));
    window->job().setSkipList("/old/*.*\r\n");
    window->job().setArchiveName("demo");
    window->showPage(Page::Zip);

    // Dropped on the archive name box: the window takes it, not the box.
    const Result r = drag(*filesOf({dir.path() / "game"}), over(part<QLineEdit>(zipPage(*window), "archiveNameEdit")));

    ASSERT_TRUE(r.entered);
    EXPECT_TRUE(r.dropped);
    EXPECT_EQ(r.action, Qt::CopyAction) << "the file manager keeps its folder";
    EXPECT_EQ(window->job().sourcePath(), (dir.path() / "game").string());
    EXPECT_EQ(window->job().skipList(), "");
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "sourceSizeLabel")), "3,000,000 bytes in 3 files");
    EXPECT_FLOAT_EQ(window->state().source.sizeMB, 3.0f);
    EXPECT_EQ(window->state().session.savedSourcePath, (dir.path() / "game").string());
    EXPECT_EQ(label(part<QLabel>(zipPage(*window), "estimateLabel")), "2.00 files");
    EXPECT_EQ(part<QLineEdit>(zipPage(*window), "archiveNameEdit")->text(), "demo");
    EXPECT_EQ(window->currentPage(), Page::Source);
    EXPECT_TRUE(dialogs.folderRequests.empty()) << "no dialog was opened";
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(Drops, FolderOnAnImageSourceClearsTheImageBox)
{
    dir.file("game/f", std::string(2000000, 'x'));
    window->job().setSourceIsIso(true);
    window->job().setSourcePath(dir.file("cd.iso", "iso").string());
    ASSERT_TRUE(part<QCheckBox>(sourcePage(*window), "isoCheck")->isChecked());

    ASSERT_TRUE(drag(*filesOf({dir.path() / "game/"}), over(sourcePage(*window))).dropped);

    EXPECT_FALSE(part<QCheckBox>(sourcePage(*window), "isoCheck")->isChecked());
    EXPECT_FALSE(window->job().sourceIsIso());
    EXPECT_EQ(window->job().sourcePath(), (dir.path() / "game").string());
    EXPECT_EQ(window->job().volumeSize(), 3);
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "sourceSizeLabel")), "2,000,000 bytes in 1 file");
}

TEST_F(Drops, ScriptIsReadCheckedMeasuredAndNamedInTheCaption)
{
    window->job().setSkipList("/old/*.*\r\n");
    PackagingJob saved = CompleteJobIn(dir);
    saved.setSkipList((dir.path() / "work/src/a.bin").string() + "\r\n");
    const auto script = dir.file("scripts/Release Job.RIP", ScriptBytes(ScriptLines(saved, std::tm{})));

    ASSERT_TRUE(drag(*filesOf({script}), over(listBar(*window))).dropped);

    EXPECT_EQ(window->state().session.scriptPath, script.string());
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - Release Job.RIP");
    EXPECT_EQ(window->job().archiveName(), "demo");
    EXPECT_EQ(window->job().skipList(), saved.skipList()) << "the old list is not kept";
    EXPECT_TRUE(window->state().session.jobComplete);
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "sourceSizeLabel")), "4 bytes in 1 file");
    EXPECT_EQ(part<QLabel>(zipPage(*window), "freeSpaceLabel")->text(), "Free space  5000 M");
    EXPECT_TRUE(dialogs.fileRequests.empty()) << "no dialog was opened";
}

TEST_F(Drops, ScriptWithAMissingNfoShowsTheNfoPage)
{
    const auto script = dir.file("job.rip", ScriptBytes(ScriptLines(CompleteJobIn(dir, "gone.nfo"), std::tm{})));
    ASSERT_TRUE(drag(*filesOf({script}), over(sourcePage(*window))).dropped);
    EXPECT_FALSE(window->state().session.jobComplete);
    EXPECT_EQ(window->currentPage(), Page::Nfo);
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - job.rip");
}

TEST_F(Drops, AnythingElseIsRefused)
{
    const auto folder = dir.folder("game");
    const auto script = dir.file("job.rip", "x");
    const auto text = dir.file("notes.txt", "x");
    auto plainText = std::make_unique<QMimeData>();
    plainText->setText(QString::fromStdString(folder.string()));
    struct Case {
        const char* what;
        std::unique_ptr<QMimeData> data;
        Qt::DropActions actions = kFileManagerActions;
    };
    Case cases[] = {
        {"a file that is no script", filesOf({text})},
        {"a missing folder", filesOf({dir.path() / "gone"})},
        {"two folders", filesOf({folder, dir.folder("other")})},
        {"a folder and a script", filesOf({folder, script})},
        {"a web address", urlsOf({QUrl("https://example.org/game/")})},
        {"a path as text", std::move(plainText)},
        {"a folder that may only be moved", filesOf({folder}), Qt::MoveAction},
    };
    window->job().setSourcePath("");
    for (Case& c : cases) {
        const Result r = drag(*c.data, over(sourcePage(*window)), c.actions);
        EXPECT_FALSE(r.entered) << c.what;
        EXPECT_FALSE(r.dropped) << c.what;
    }
    EXPECT_EQ(window->job().sourcePath(), "");
    EXPECT_EQ(shownTitle(*window), "Zarvo32");
    EXPECT_EQ(label(part<QLabel>(sourcePage(*window), "sourceSizeLabel")), "- Source size -");
}

TEST_F(Drops, NothingIsTakenWhileARunIsGoingOn)
{
    const auto source = dir.folder("src");
    const auto other = dir.folder("other");
    const auto script = dir.file("job.rip", ScriptBytes(ScriptLines(CompleteJobIn(dir), std::tm{})));
    window->job().setSourcePath(source.string());
    window->job().setArchiveName("demo");
    window->job().setWorkDrive(dir.folder("drive").string());
    window->job().setWrapInZips(false);
    std::vector<Result> duringRun;
    archiver.whileRunning = [&] {
        duringRun.push_back(drag(*filesOf({other}), over(progressPage(*window))));
        duringRun.push_back(drag(*filesOf({script}), over(progressPage(*window))));
    };
    window->startRun();

    ASSERT_EQ(archiver.lines.size(), 1u);
    ASSERT_EQ(duringRun.size(), 2u);
    for (const Result& r : duringRun)
        EXPECT_FALSE(r.entered);
    EXPECT_EQ(window->job().sourcePath(), source.string());
    EXPECT_EQ(shownTitle(*window), "Zarvo32*"); // the job no script holds

    // Once the run has ended the window takes drops again.
    EXPECT_TRUE(drag(*filesOf({other}), over(progressPage(*window))).dropped);
    EXPECT_EQ(window->job().sourcePath(), other.string());
}

// Whatever measured the source, the estimate is of that source at the job's
// size: a script's size line comes before its source is measured, and the
// label must not keep the figure of the job before it.
TEST_F(Drops, TheEstimateFollowsEveryMeasurementOfTheSource)
{
    enum class How { StartUp, OpenMenu, DroppedScript, HandOver, Browse, DroppedFolder };
    struct Row {
        How how;
        const char* source;
        uint64_t bytes;
        int volumeSize; // a script's; a folder keeps the job's
        const char* estimate;
    };
    const Row rows[] = {
        {How::StartUp, "small", 5300000, 3, "3.53 files"},
        {How::OpenMenu, "large", 2290000000, 199, "23.02 files"},
        {How::HandOver, "onevolume", 50000000, 199, " 1.00 file"},
        // Three-digit numbers by this source, two by the one before: the
        // name stays as loaded.
        {How::DroppedScript, "floppies", 1300000000, 3, "866.67 files"},
        {How::Browse, "browsed", 650000000, 0, "433.33 files"},
        {How::DroppedFolder, "tiny", 900000, 0, ""},
    };
    SingleInstance first(places.writableDir());
    window->setSingleInstance(&first);
    SingleInstance later(places.writableDir());
    PackagingJob job = CompleteJobIn(dir);
    job.setArchiveName("demo12");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.source);
        const fs::path source = dir.folder(row.source);
        fs::resize_file(dir.file(std::string(row.source) + "/data.bin"), row.bytes); // sparse
        job.setSourcePath(source.string());
        job.setVolumeSize(row.volumeSize);
        const std::string script =
            dir.file(std::string(row.source) + ".rip", ScriptBytes(ScriptLines(job, std::tm{}))).string();
        switch (row.how) {
        case How::StartUp:
            window->startUp(script);
            break;
        case How::OpenMenu:
            dialogs.answerFile(script);
            windowAction(*window, "openScriptAction")->trigger();
            break;
        case How::DroppedScript:
            ASSERT_TRUE(drag(*filesOf({script}), over(sourcePage(*window))).dropped);
            break;
        case How::HandOver:
            ASSERT_TRUE(AskWhileHandlingEvents(later, {HandOver::Request::Open, script}).done);
            ASSERT_TRUE(QTest::qWaitFor([&] { return window->state().session.scriptPath == script; }));
            break;
        case How::Browse:
            dialogs.answerFolder(source.string());
            QTest::mouseClick(part<QPushButton>(sourcePage(*window), "browseButton"), Qt::LeftButton);
            break;
        case How::DroppedFolder:
            ASSERT_TRUE(drag(*filesOf({source}), over(sourcePage(*window))).dropped);
            break;
        }
        EXPECT_EQ(label(part<QLabel>(zipPage(*window), "estimateLabel")), row.estimate);
        EXPECT_EQ(window->job().archiveName(), "demo12") << "the label alone follows";
    }
    EXPECT_TRUE(dialogs.messages.empty());
}
