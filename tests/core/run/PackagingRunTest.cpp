#include "run/PackagingRun.h"

#include <gtest/gtest.h>

#include <functional>

#include "Fakes.h"
#include "ScriptedArchiver.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "ZipContents.h"
#include "platform/ParallelZipWriter.h"
#include "platform/TextFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class PackagingRunTest : public testing::Test {
protected:
    PackagingRunTest()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        zips = dir.folder("zips");
        const auto source = dir.folder("src/demo").string();
        job.setSourcePath(source);
        view.sourcePanel = source;
        job.setDizPath(dir.file("user/file_id.diz", "Demo\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        job.setZipFolder(zips.string());
        job.setArchiveName("demo");
        job.setWorkDrive(dir.folder("drive").string());
        state.sourceSizeMB = 4;
        // The archiver writes `volumes` volumes next to the archive.
        archiver.action = [this](const std::string& cmdline) {
            workFolder = ArchiveFolderOf(cmdline);
            for (int i = 1; i <= volumes; ++i)
                writeNoiseFile(workFolder / ("demo.part" + std::to_string(i) + ".rar"), 30000, static_cast<uint32_t>(i));
        };
    }

    RunResult start() { return RunPackaging(run, ports); }

    TempDir dir;
    ProgramPlaces places;
    fs::path zips;
    PackagingJob job;
    JobState state;
    RecordingRunView view;
    RunContext run{job, state, places, view};
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    ScriptedArchiver archiver;
    int volumes = 3;
    fs::path workFolder;
    ParallelZipWriter writer;
    FixedClock clock{1998, 9, 5};
    RecordingSound sound;
    RunPorts ports{dialogs, launcher, archiver, writer, clock, sound};
};

TEST_F(PackagingRunTest, AttendedRunWithZipsCompletes)
{
    job.setZipExtra(true);
    const RunResult r = start();
    ASSERT_FALSE(r.stoppedByCheck);
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_EQ(view.progressShown, 1);

    EXPECT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
    EXPECT_EQ(ReadZip(zips / "demo02.zip")->entries.at(0).levelFlags, 2);
    EXPECT_FALSE(fs::exists(workFolder));
    EXPECT_EQ(view.fileLabel, "Ripping complete");
    EXPECT_EQ(view.zipNameLabel, "");
    EXPECT_EQ(view.zipCountLabel, " 3 of 3");
    EXPECT_EQ(view.progress, 0);
    EXPECT_EQ(view.sourcePanel, job.sourcePath());
    EXPECT_TRUE(view.listBarEnabled);
    EXPECT_FALSE(view.busy);
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0].path, (places.programDir / "rip.wav").string());
    EXPECT_FALSE(sound.played[0].waited);
    EXPECT_EQ(state.zipIndex, 0);
    EXPECT_EQ(state.zipCount, 0);
}

TEST_F(PackagingRunTest, VolumesOnlyNameTheArchiverAndTheWorkFolder)
{
    job.setWrapInZips(false);
    volumes = 7;
    struct Case { Archiver archiver; const char* count; const char* word; } cases[] = {
        {Archiver::Rar, " 7 Rar's", "Rar's are in "}, {Archiver::Ace, " 7 Ace's", "Ace's are in "}};
    for (const auto& c : cases) {
        job.setArchiver(c.archiver);
        const RunResult r = start();
        EXPECT_EQ(r.end, EndDecision{});
        EXPECT_EQ(view.zipCountLabel, c.count);
        EXPECT_EQ(view.fileLabel, std::string("Ripping complete\r\r") + c.word + workFolder.string());
        EXPECT_EQ(FileNamesIn(workFolder).size(), 7u);
        EXPECT_TRUE(FileNamesIn(zips).empty());
    }
}

TEST_F(PackagingRunTest, UnattendedRunClosesTheWindowWithoutSound)
{
    state.launchMode = LaunchMode::UnattendedDated;
    volumes = 1;
    const RunResult r = start();
    EXPECT_EQ(r.end, (EndDecision{EndDecision::Kind::CloseWindow, kExitOk, ""}));
    EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo09598.zip"});
    EXPECT_TRUE(sound.played.empty());
}

TEST_F(PackagingRunTest, AZipFolderThatCannotBeListedIsARunFailure)
{
    job.setZipFolder((dir.file("plain", "x") / "zips").string());
    view.listBarEnabled = false;
    const RunResult r = start();
    EXPECT_FALSE(r.stoppedByCheck);
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_TRUE(view.listBarEnabled);
    EXPECT_TRUE(archiver.lines.empty());

    // Unattended runs do not look: the zips fail and the program ends.
    state.launchMode = LaunchMode::Unattended;
    const RunResult unattended = start();
    EXPECT_EQ(unattended.end.kind, EndDecision::Kind::EndNow);
    EXPECT_EQ(FileNamesIn(workFolder).size(), 3u);
}

TEST_F(PackagingRunTest, AStopByACheckWritesNothing)
{
    job.setNfoPath("");
    const RunResult r = start();
    ASSERT_TRUE(r.stoppedByCheck);
    EXPECT_EQ(r.validation.outcome.page, Page::Nfo);
    EXPECT_EQ(view.progressShown, 1);
    EXPECT_TRUE(archiver.lines.empty());
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
}

TEST_F(PackagingRunTest, AnArchiverThatWritesNothingEndsAborted)
{
    volumes = 0;
    const RunResult r = start();
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_EQ(view.fileLabel, "Aborted");
    EXPECT_EQ(view.hintLine, "") << "the archiver ran: nothing to tell";
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
}

TEST_F(PackagingRunTest, AMissingArchiverIsNamedUnderAborted)
{
    // Unattended, so that the ending also carries the reason for standard error.
    state.launchMode = LaunchMode::Unattended;
    struct Case { Archiver archiver; const char* hintStart; };
    for (const Case c : {Case{Archiver::Rar, "rar was not found: install Debian's non-free package"},
                         Case{Archiver::Ace, "ace was not found: it comes with Zarvo32"}}) {
        job.setArchiver(c.archiver);
        volumes = 0;
        archiver.started = false;
        const RunResult r = start();
        EXPECT_EQ(view.fileLabel, "Aborted");
        EXPECT_EQ(view.hintLine.rfind(c.hintStart, 0), 0u) << view.hintLine;
        EXPECT_EQ(r.end.reason, view.hintLine) << "an unattended run says the same on standard error";
        EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());

        // The next run starts without the old hint.
        archiver.started = true;
        volumes = 0;
        start();
        EXPECT_EQ(view.hintLine, "");
    }
}

TEST_F(PackagingRunTest, AZipErrorLeavesTheListBarForAbort)
{
    // A folder of the first zip's name: the zip cannot take its name.
    dir.folder("zips/demo01.zip");
    dialogs.answerMessage(Button::Ok);
    const RunResult r = start();
    EXPECT_TRUE(fs::is_directory(zips / "demo01.zip"));
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_FALSE(view.listBarEnabled);
    EXPECT_TRUE(view.busy);
    EXPECT_EQ(FileNamesIn(workFolder).size(), 3u);

    AbortRun(view, state, writer);
    EXPECT_TRUE(view.listBarEnabled);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.sourcePanel, job.sourcePath());
}

} // namespace
