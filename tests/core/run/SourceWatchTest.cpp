// A source that changes while the archiver reads it fails the run: the
// archiver stage looks at the source as the archiver starts and again
// after it ended, and what the run itself writes below the source does
// not count.

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include <sys/resource.h>
#include <unistd.h>

#include "Fakes.h"
#include "ScriptedArchiver.h"
#include "TempDir.h"
#include "WholeRun.h"
#include "platform/TextFile.h"
#include "run/ArchiverStage.h"
#include "run/RunEndings.h"
#include "run/SourceWatch.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

void append(const fs::path& file, const std::string& bytes)
{
    std::ofstream(file, std::ios::binary | std::ios::app) << bytes;
}

// A source of three files, the run's folders beside it.
struct ChangingSource {
    ChangingSource()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        source = dir.folder("src");
        dir.file("src/a.bin", "aaaa");
        dir.file("src/sub/b.bin", "bbbb");
        dir.file("src/sub/c.bin", "cccc");
        job.setSourcePath(source.string());
        job.setArchiveName("demo");
        job.setWorkDrive(dir.folder("drive").string());
        job.setZipFolder(dir.folder("zips").string());
        view.sourcePanel = source.string();
    }

    // The archiver writes its volume and then does `change` to the source.
    ArchiverStageResult runChanging(const std::function<void()>& change)
    {
        runner.action = [change](const std::string& cmdline) {
            writeBytes(ArchiveFolderOf(cmdline) / "demo.part1.rar", "volume");
            if (change)
                change();
        };
        return RunArchiverStage(job, state, places, runner, view);
    }

    TempDir dir;
    ProgramPlaces places;
    fs::path source;
    PackagingJob job;
    JobState state;
    RecordingRunView view;
    ScriptedArchiver runner;
};

class SourceWatchTest : public testing::Test, protected ChangingSource {};

TEST_F(SourceWatchTest, AnUnchangedSourceGivesItsVolumes)
{
    const ArchiverStageResult r = runChanging({});
    EXPECT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
    EXPECT_EQ(r.volumes, std::vector<std::string>{"demo.part1.rar"});
}

// Whatever the first look had seen when the change came, the stage fails
// and names what changed; the volumes stay.
TEST_F(SourceWatchTest, ASourceChangedWhileTheArchiverRunsFailsNamingWhatChanged)
{
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
        const char* named; // below the source; "" for the source itself
    } cases[] = {
        {"appended to", [](const fs::path& s) { append(s / "a.bin", "more"); }, "/a.bin"},
        {"truncated", [](const fs::path& s) { fs::resize_file(s / "sub/b.bin", 1); }, "/sub/b.bin"},
        {"a file added", [](const fs::path& s) { writeBytes(s / "sub/new.bin", "new"); }, "/sub/new.bin"},
        {"a file removed", [](const fs::path& s) { fs::remove(s / "sub/c.bin"); }, "/sub"},
        {"a file renamed", [](const fs::path& s) { fs::rename(s / "a.bin", s / "z.bin"); }, "/z.bin"},
        {"rewritten with its size and time",
         [](const fs::path& s) {
             const auto time = fs::last_write_time(s / "a.bin");
             writeBytes(s / "a.bin", "AAAA");
             fs::last_write_time(s / "a.bin", time);
         },
         "/a.bin"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ChangingSource fresh;
        const ArchiverStageResult r = fresh.runChanging([&] { c.change(fresh.source); });
        EXPECT_EQ(r.end, ArchiverStageEnd::Failure);
        EXPECT_EQ(r.reason, std::string(kSourceChanged) + ": " + fresh.source.string() + c.named);
        EXPECT_TRUE(fs::exists(r.workFolder / "demo.part1.rar")) << "the volumes stay";
    }
}

// A source that holds the work drive, the zip folder and the program
// folder: what the run writes there while the archiver runs is its own.
TEST_F(SourceWatchTest, TheRunsOwnFoldersBelowTheSourceDoNotCount)
{
    job.setWorkDrive(dir.folder("src/drive").string());
    job.setZipFolder(dir.folder("src/zips").string());
    places.programDir = dir.folder("src/prog");
    const ArchiverStageResult r = runChanging([&] {
        writeBytes(source / "zips/demo01.zip.XXXXXX.partial", "zip");
        append(places.archiverOutput(), "Creating archive");
    });
    EXPECT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;

    // The source as the zip folder: the run's unfinished zips come and go.
    ChangingSource zipsInTheSource;
    zipsInTheSource.job.setZipFolder(zipsInTheSource.source.string());
    const ArchiverStageResult own = zipsInTheSource.runChanging([&] {
        writeBytes(zipsInTheSource.source / "demo01.zip.XXXXXX.partial", "zip");
        writeBytes(zipsInTheSource.source / "demo02.zip.YYYYYY.partial", "zip");
        fs::remove(zipsInTheSource.source / "demo01.zip.XXXXXX.partial");
    });
    EXPECT_EQ(own.end, ArchiverStageEnd::Volumes) << own.reason;
}

// The skip list's files and folders and the links left out are not packed:
// they may change.
TEST_F(SourceWatchTest, WhatTheArchiverLeavesOutMayChange)
{
    job.setSkipList(source.string() + "/sub/*.*\r\n" + source.string() + "/a.bin\r\n");
    fs::create_symlink("gone", source / "dangling");
    state.source.leftOutLinks = {source.string() + "/dangling"};
    const ArchiverStageResult r = runChanging([&] {
        append(source / "a.bin", "more");
        writeBytes(source / "sub/new.bin", "new");
        fs::remove(source / "dangling");
        fs::create_symlink("a.bin", source / "dangling");
    });
    EXPECT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
}

// An image is looked at as one file.
TEST_F(SourceWatchTest, AnImageThatChangesFailsToo)
{
    const fs::path image = dir.file("disc.iso", std::string(4096, 'i'));
    job.setSourceIsIso(true);
    job.setSourcePath(image.string());
    EXPECT_EQ(runChanging({}).end, ArchiverStageEnd::Volumes);
    const ArchiverStageResult r = runChanging([&] { append(image, "more"); });
    EXPECT_EQ(r.end, ArchiverStageEnd::Failure);
    EXPECT_EQ(r.reason, std::string(kSourceChanged) + ": " + image.string());
}

// Without the room for a thread's stack the first look cannot start: the
// reason, not an abort. Tried in a fresh copy of the test program (no
// stack of an earlier thread to take again), its address space capped.
TEST(SourceWatch, AThreadThatCannotStartGivesItsReason)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TempDir dir;
    const auto startCapped = [&dir] {
        SourceWatch watch(dir.path().string(), WalkChoices{});
        std::ifstream statm("/proc/self/statm");
        unsigned long pages = 0;
        statm >> pages;
        const rlim_t room = pages * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + 1024 * 1024;
        const rlimit capped{room, room};
        if (setrlimit(RLIMIT_AS, &capped) != 0)
            _exit(2);
        const auto why = watch.start();
        _exit(why && why->starts_with("cannot start the look at the source: ") ? 0 : 1);
    };
    EXPECT_EXIT(startCapped(), testing::ExitedWithCode(0), "");
}

// Unattended: the run ends with status 2 and the reason, no zip is made
// and the volumes stay in the work folder.
class SourceChangedRun : public testing::Test, protected WholeRun {
protected:
    SourceChangedRun()
        : WholeRun("src/demo", Archiver::Rar)
    {
        dir.file("src/demo/a.bin", "aaaa");
    }
};

TEST_F(SourceChangedRun, EndsTheUnattendedRunWithStatus2AndKeepsTheVolumes)
{
    state.session.launchMode = LaunchMode::Unattended;
    ScriptedArchiver archiver;
    archiver.action = [this](const std::string& cmdline) {
        writeBytes(ArchiveFolderOf(cmdline) / "demo.part1.rar", "volume");
        append(source / "a.bin", "more");
    };
    const RunResult result = run(archiver);
    ASSERT_FALSE(result.stoppedByCheck) << result.validation.reason;
    EXPECT_EQ(result.end.exitStatus, kExitRunFailed);
    EXPECT_TRUE(result.end.reason.starts_with(std::string(kSourceChanged) + ": " + (source / "a.bin").string()))
        << result.end.reason;
    EXPECT_TRUE(fs::exists(dir.path() / "drive/Zarvo001/demo.part1.rar"));
    EXPECT_TRUE(fs::is_empty(dir.path() / "zips"));
}

} // namespace
