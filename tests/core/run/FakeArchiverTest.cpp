/*
 * Runs RunArchiverStage with a real child process, so the command line, the files on disk and the
 * returned result are checked together. SetUp builds program, home, drive and source folders in a
 * temporary directory; a test then changes the job or state and calls run(). What the child
 * received is read back through loggedArgs(), what it wrote through volumeBytes(). Tests of bad
 * endings hand the result on to EndAborted or RunFailureExit, as those decide what the user sees.
 * Job, state and view live for the whole test, so a second run() in one test starts from what the
 * first left behind.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "Fakes.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextFile.h"
#include "run/ArchiverStage.h"
#include "run/RunEndings.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// The stage with real processes: the test double archiver is installed as
// rar and ace in a temporary program folder, where the runner looks first.
class FakeArchiverTest : public testing::Test {
protected:
    void SetUp() override
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        const fs::path fake = fs::path(ZARVO_TEST_DOUBLES_DIR) / "fake_archiver";
        fs::create_symlink(fake, places.programDir / "rar");
        fs::create_symlink(fake, places.programDir / "ace");
        log = dir.path() / "args.log";
        // The environment belongs to the whole test process, so each test sets its own log path
        // and clears the write-nothing switch in case it was set outside.
        setenv("FAKE_ARCHIVER_LOG", log.c_str(), 1);
        unsetenv("FAKE_ARCHIVER_WRITE_NOTHING");

        drive = dir.folder("drive");
        source = dir.folder("src").string();
        // The sizes decide the volume counts below: 2,000,000 + 800,000 + 4 bytes, or 2,000,004
        // when sub is skipped.
        writeNoiseFile(dir.path() / "src/a.bin", 2000000, 1);
        writeNoiseFile(dir.path() / "src/sub/b.bin", 800000, 2);
        dir.file("src/keep/c.txt", "kept");
        job.setSourcePath(source);
        job.setArchiveName("demo");
        job.setWorkDrive(drive.string());
        view.sourcePanel = source;
    }

    // Without this, the variables would stay set for later tests in the same process.
    void TearDown() override
    {
        unsetenv("FAKE_ARCHIVER_LOG");
        unsetenv("FAKE_ARCHIVER_WRITE_NOTHING");
    }

    ArchiverStageResult run()
    {
        PosixProcessRunner runner(places.programDir);
        return RunArchiverStage(job, state, places, runner, view);
    }

    // Splits the log at line breaks, one argument to a line, so blanks inside an argument survive.
    // A missing log gives an empty list; text after the last line break is not returned.
    std::vector<std::string> loggedArgs() const
    {
        std::vector<std::string> args;
        const auto bytes = readBytes(log);
        if (!bytes)
            return args;
        std::string line;
        for (char c : *bytes) {
            if (c == '\n') {
                args.push_back(line);
                line.clear();
            } else {
                line += c;
            }
        }
        return args;
    }

    // Joins the volumes in the order the stage reports them, so that a record cut in two by a
    // volume's end can still be found whole. A volume that can't be read adds nothing.
    std::string volumeBytes(const ArchiverStageResult& r) const
    {
        std::string all;
        for (const auto& v : r.volumes)
            all += readBytes(r.workFolder / v).value_or("");
        return all;
    }

    TempDir dir;
    ProgramPlaces places;
    fs::path log;
    fs::path drive;
    std::string source;
    PackagingJob job;
    JobState state;
    RecordingRunView view;
};

TEST_F(FakeArchiverTest, RarCutsTheSourceWithoutTheSkippedFolder)
{
    job.setSkipList(source + "/sub/*.*\r\n");
    const auto r = run();
    ASSERT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
    // The whole vector is compared, so order counts too: the skip file comes last, after the
    // archive and the source.
    EXPECT_EQ(loggedArgs(), (std::vector<std::string>{"rar", "a", "-r", "-ep1", "-v1440000b", "-m3", "-y",
                                                      (drive / "Zarvo001/demo.rar").string(), source,
                                                      "-x@" + places.skipFile().string()}));
    EXPECT_EQ(r.volumes, (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar"}));
    EXPECT_EQ(state.run.zipCount, 2);
    EXPECT_EQ(fs::file_size(r.workFolder / "demo.part1.rar"), 1440000u);
    const std::string packed = volumeBytes(r);
    // The blank after the path makes sure that the name ends there and is not just the start of a
    // longer one.
    EXPECT_NE(packed.find("FILE " + source + "/a.bin "), std::string::npos);
    EXPECT_NE(packed.find("FILE " + source + "/keep/c.txt "), std::string::npos);
    EXPECT_EQ(packed.find(source + "/sub/"), std::string::npos);
}

TEST_F(FakeArchiverTest, AceVolumesAreCountedInTheirOrder)
{
    job.setArchiver(Archiver::Ace);
    // Size 1 means volumes of 500,000 bytes. The source of 2,800,004 bytes fills five of them and
    // needs a sixth: demo.ace, then c00 to c04.
    job.setVolumeSize(1);
    const auto r = run();
    ASSERT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
    EXPECT_EQ(loggedArgs(), (std::vector<std::string>{"ace", "a", "-r", "-y", "-v500", "-m3",
                                                      (drive / "Zarvo001/demo.ace").string(), source}));
    EXPECT_EQ(r.volumes,
              (std::vector<std::string>{"demo.ace", "demo.c00", "demo.c01", "demo.c02", "demo.c03", "demo.c04"}));
    EXPECT_EQ(state.run.zipCount, 6);
    // The last volume may be short and is left out. Writing i + 1 < size() also keeps an empty
    // list from wrapping around, as size() - 1 would.
    for (size_t i = 0; i + 1 < r.volumes.size(); ++i)
        EXPECT_EQ(fs::file_size(r.workFolder / r.volumes[i]), 500000u) << r.volumes[i];
}

TEST_F(FakeArchiverTest, OneArchiveWithoutVolumes)
{
    // With size 0 the volume switch is still passed, as zeros, and the archive has no part number;
    // it counts as one volume.
    job.setVolumeSize(0);
    const auto r = run();
    ASSERT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
    EXPECT_EQ(loggedArgs().at(4), "-v0000b");
    EXPECT_EQ(r.volumes, std::vector<std::string>{"demo.rar"});
    EXPECT_EQ(state.run.zipCount, 1);
}

TEST_F(FakeArchiverTest, SourceWithBlanksIsOneWordForEitherArchiver)
{
    const std::string spaced = dir.folder("my games").string();
    dir.file("my games/x.txt", "x");
    job.setSourcePath(spaced);
    view.sourcePanel = spaced;
    const auto rar = run();
    EXPECT_EQ(rar.end, ArchiverStageEnd::Volumes) << rar.reason;
    // Seven words and the archive path's place before it put the source at index 8. If it were
    // split at the blank, there would be ten words, not nine.
    EXPECT_EQ(loggedArgs().at(8), spaced);
    EXPECT_EQ(loggedArgs().size(), 9u);

    view.sourcePanel = spaced;
    job.setArchiver(Archiver::Ace);
    run();
    const auto args = loggedArgs();
    // Eight words also show that the log holds this call alone, not the nine of the rar run before
    // it.
    ASSERT_EQ(args.size(), 8u);
    EXPECT_EQ(args[7], spaced);
}

TEST_F(FakeArchiverTest, WorkFolderNumberingSkipsFoldersAndFiles)
{
    // A number is taken whether a folder or a plain file has the name, so 001 and 002 are passed
    // over and 003 is used.
    dir.file("drive/Zarvo001/old.rar", "earlier run");
    dir.file("drive/Zarvo002", "a plain file");
    const auto r = run();
    EXPECT_EQ(r.workFolder, drive / "Zarvo003");
    EXPECT_EQ(loggedArgs().at(7), (drive / "Zarvo003/demo.rar").string());
    EXPECT_EQ(readBytes(drive / "Zarvo001/old.rar"), std::string("earlier run"));
}

TEST_F(FakeArchiverTest, ArchiverThatWritesNothingEndsAbortedWithoutAWorkFolder)
{
    setenv("FAKE_ARCHIVER_WRITE_NOTHING", "1", 1);
    const auto r = run();
    ASSERT_EQ(r.end, ArchiverStageEnd::Aborted);
    EXPECT_TRUE(r.exec.started);
    RunContext ctx{job, state, places, view};
    EndAborted(ctx, r.workFolder, r.reason);
    EXPECT_EQ(view.fileLabel, "Aborted");
    EXPECT_EQ(view.sourcePanel, source);
    EXPECT_FALSE(fs::exists(r.workFolder));
}

TEST_F(FakeArchiverTest, MissingArchiverEndsAbortedWithoutAWorkFolder)
{
    fs::remove(places.programDir / "rar");
    // Copied into a string before setenv, which may invalidate the pointer getenv returned.
    const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    // An empty folder as PATH keeps a rar installed on the machine from being found instead.
    setenv("PATH", dir.folder("empty-path").c_str(), 1);
    state.session.launchMode = LaunchMode::Unattended;
    const auto r = run();
    // Restored before the first ASSERT, because a failing ASSERT leaves the test at once.
    setenv("PATH", oldPath.c_str(), 1);

    ASSERT_EQ(r.end, ArchiverStageEnd::Aborted);
    EXPECT_FALSE(r.exec.started);
    EXPECT_EQ(r.reason, "rar was not found");
    RunContext ctx{job, state, places, view};
    const auto d = EndAborted(ctx, r.workFolder, r.reason);
    EXPECT_EQ(d, (EndDecision{EndDecision::Kind::CloseWindow, kExitRunFailed, "rar was not found"}));
    EXPECT_TRUE(fs::is_empty(drive));
}

TEST_F(FakeArchiverTest, UncreatableWorkFolderTakesTheFailureExitTouchingNothingElse)
{
    // No folder can be created below a plain file, whatever rights the test runs with.
    const auto plain = dir.file("plain-file", "not a drive");
    job.setWorkDrive((plain / "drive").string());
    state.session.launchMode = LaunchMode::Unattended;
    // Starts from a count other than 0, so that the 0 at the end shows a real reset.
    state.run.zipCount = 3;
    const auto r = run();
    ASSERT_EQ(r.end, ArchiverStageEnd::Failure);
    RunContext ctx{job, state, places, view};
    const auto d = RunFailureExit(ctx, r.reason);
    EXPECT_EQ(d.kind, EndDecision::Kind::EndNow);
    EXPECT_EQ(d.exitStatus, kExitRunFailed);
    EXPECT_FALSE(fs::exists(log)); // the archiver never ran
    EXPECT_FALSE(fs::exists(places.skipFile()));
    EXPECT_EQ(readBytes(plain), std::string("not a drive"));
    EXPECT_EQ(view.sourcePanel, source);
    EXPECT_EQ(view.fileLabel, "");
    EXPECT_EQ(state.run.zipCount, 0);
}

} // namespace
