// A whole run with the ace program that ships in the program folder: every
// volume it writes lands in its own zip, in the order it wrote them, and the
// release unpacks to the source's own name without the skipped entries.

#include <gtest/gtest.h>

#include <fstream>

#include "Fakes.h"
#include "ScriptedArchiver.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "TreeCompare.h"
#include "WholeRun.h"
#include "ZipContents.h"
#include "job/Notation.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextFile.h"
#include "run/PackagingRun.h"
#include "zip/ParallelZipWriter.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// A whole run with the shipped ace (or an archiver of the test's own) and
// the real zip writer, on a source the test fills.
class AceRun : public testing::Test, protected WholeRun {
protected:
    AceRun()
        : WholeRun("src/demo", Archiver::Ace)
    {
    }

    // The volumes taken out of the zips, unpacked with unace; gives the
    // folder they were unpacked into (without the volumes).
    fs::path unpackRelease()
    {
        fs::path out = dir.folder("out");
        UnpackRelease(dir.path() / "zips", out, "unace x -y");
        return out;
    }
};

} // namespace

TEST_F(AceRun, ZipsHoldTheVolumesInTheOrderAceWroteThem)
{
    ASSERT_TRUE(fs::exists(fs::path(ZARVO_PROGRAM_DIR) / "ace")) << "the ace program is built into the program folder";
    const fs::path source = dir.folder("some/deep/path/game");
    writeNoiseFile(source / "a.bin", 2'500'000, 1);
    writeNoiseFile(source / "sub/b.bin", 1'700'000, 2);
    writeNoiseFile(source / "skipped/c.bin", 10'000, 3);
    writeNoiseFile(source / "sub/skipped.bin", 10'000, 4);
    job.setSourcePath(source.string());
    job.setSkipList(source.string() + "/skipped/*.*\r\n" + source.string() + "/sub/skipped.bin");
    state.source.sizeMB = 4.2f;

    const RunResult result = run();
    ASSERT_FALSE(result.stoppedByCheck);
    EXPECT_EQ(view.fileLabel, "Ripping complete");

    // 4.2 MB in 1.44 MB volumes: demo.ace, demo.c00, demo.c01.
    const std::vector<std::string> volumes{"demo.ace", "demo.c00", "demo.c01"};
    const auto zips = FileNamesIn(dir.path() / "zips");
    ASSERT_EQ(zips, (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
    for (size_t k = 0; k < volumes.size(); ++k) {
        const auto zip = ReadZip(dir.path() / "zips" / zips[k]);
        ASSERT_TRUE(zip) << zips[k];
        ASSERT_FALSE(zip->entries.empty());
        EXPECT_EQ(zip->entries[0].name, volumes[k]) << "zip " << k + 1 << " holds volume " << k + 1;
        EXPECT_LE(zip->entries[0].size, 1'440'000u);
    }
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty()) << "the work folder is gone";

    // The volumes, unzipped again, extract to the source with unace.
    if (std::system("command -v unace >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unace is not installed";
    const fs::path out = dir.folder("out");
    for (size_t k = 0; k < volumes.size(); ++k) {
        const auto zip = ReadZip(dir.path() / "zips" / zips[k]);
        ASSERT_TRUE(writeBytes(out / volumes[k], zip->entries[0].bytes));
    }
    const std::string cmd = "cd '" + out.string() + "' && unace x -y demo.ace >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const auto& v : volumes)
        fs::remove(out / v);
    EXPECT_EQ(FileNamesIn(out), std::vector<std::string>{"game"}) << "the source's own name, not its path";
    EXPECT_EQ(readBytes(out / "game/a.bin"), readBytes(source / "a.bin"));
    EXPECT_EQ(readBytes(out / "game/sub/b.bin"), readBytes(source / "sub/b.bin"));
    EXPECT_FALSE(fs::exists(out / "game/skipped"));
    EXPECT_FALSE(fs::exists(out / "game/sub/skipped.bin"));
}

// A file too large for the format: ace refuses in its own words, which end
// the run, unattended with status 2.
TEST_F(AceRun, ARefusalIsTheReason)
{
    const fs::path big = source / "big.iso";
    {
        std::ofstream create(big);
    }
    fs::resize_file(big, 0x100000000ull); // 4 GiB, sparse
    job.setVolumeSize(0);
    state.session.launchMode = LaunchMode::Unattended;
    const RunResult r = run();
    EXPECT_EQ(r.end, (EndDecision{EndDecision::Kind::EndNow, kExitRunFailed,
                                  "ace ended with status 1: the file is too large for an ACE archive (4 GiB or "
                                  "more): " +
                                      big.string()}));
    EXPECT_TRUE(FileNamesIn(dir.path() / "zips").empty());
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
}

// Abort while ace writes: nothing half-written is left and no zip is made.
TEST_F(AceRun, AbortWhileAceWritesLeavesNoPartialVolume)
{
    writeNoiseFile(source / "a.bin", 20'000'000, 1);
    state.source.sizeMB = 20.0f;
    view.onProcessEvents = [&] {
        if (view.minimized && !state.run.abortRequested && fs::exists(dir.path() / "drive/Zarvo001") &&
            FileNamesIn(dir.path() / "drive/Zarvo001").size() >= 2)
            AbortRun(view, state, writer, "SIGTERM");
    };
    const RunResult r = run();
    EXPECT_EQ(view.fileLabel, "Aborted");
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_TRUE(FileNamesIn(dir.path() / "zips").empty());
    const fs::path work = dir.path() / "drive/Zarvo001";
    // Stopped, ace keeps the volumes it finished and removes the one it was writing.
    ASSERT_TRUE(fs::exists(work));
    const auto left = FileNamesIn(work);
    ASSERT_FALSE(left.empty());
    EXPECT_EQ(left.front(), "demo.ace");
    for (const auto& name : left)
        EXPECT_NE(fs::path(name).extension(), ".partial") << name;
}

// More than 101 volumes: after demo.c99 ace goes on with demo.100. The run's
// own ace command line, with volumes of 1000 bytes so that the set is small.
TEST_F(AceRun, ZipKHoldsVolumeKInASetOfMoreThan101Volumes)
{
    writeNoiseFile(source / "a.bin", 140000, 3);
    job.setDizPath(dir.file("user/file_id.diz", "Demo release\r\nDisk [          ]\r\n").string());
    job.setDizAutoNumber(true);
    job.setDizLine("2");
    job.setDizColumn("7");
    job.setVolumeSize(1);
    state.source.sizeMB = 76; // an estimate above 99 volumes: three-digit numbers

    ScriptedArchiver archiver;
    archiver.action = [&](const std::string& cmdline) {
        std::string small = cmdline;
        const size_t at = small.find(" -v500 ");
        ASSERT_NE(at, std::string::npos) << cmdline;
        small.replace(at, 7, " -v1 ");
        ASSERT_EQ(processes.execCmd(small, {}).exitCode, 0) << small;
    };

    const RunResult result = run(archiver);
    ASSERT_FALSE(result.stoppedByCheck);
    EXPECT_EQ(view.fileLabel, "Ripping complete");

    const auto zips = FileNamesIn(dir.path() / "zips");
    const size_t count = zips.size();
    ASSERT_GT(count, 101u);
    ASSERT_LT(count, 256u) << "the volume number in the ace header has 8 bits";
    for (size_t k = 1; k <= count; ++k) {
        SCOPED_TRACE("zip " + std::to_string(k));
        const std::string zipName = "demo" + zeroPadded(static_cast<int>(k), 3) + ".zip";
        ASSERT_EQ(zips[k - 1], zipName);
        const auto zip = ReadZip(dir.path() / "zips" / zipName);
        ASSERT_TRUE(zip);
        ASSERT_GE(zip->entries.size(), 2u);
        const ZipEntryInfo& volume = zip->entries[0];
        const std::string expectedName =
            k == 1 ? "demo.ace"
                   : (k <= 101 ? "demo.c" + zeroPadded(static_cast<int>(k) - 2, 2) : "demo." + std::to_string(k - 2));
        EXPECT_EQ(volume.name, expectedName);
        // The main header's volume number: which volume ace wrote k-th.
        ASSERT_GT(volume.bytes.size(), 17u);
        EXPECT_EQ(static_cast<unsigned char>(volume.bytes[17]), k - 1);
        EXPECT_EQ(zip->entries[1].bytes, "Demo release\r\nDisk [" + zeroPadded(static_cast<int>(k), 3) + "/" +
                                             zeroPadded(static_cast<int>(count), 3) + "   ]\r\n");
    }
}

// The runner splits the command line at blanks: a source with two blanks in
// a row reaches ace whole, and the release unpacks to the same tree.
TEST_F(AceRun, ASourceWithTwoBlanksInARowUnpacksToTheSameTree)
{
    if (std::system("command -v unace >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unace is not installed";
    const fs::path spaced = dir.folder("src/two  spaces");
    writeNoiseFile(spaced / "a.bin", 2'000'000, 5);
    writeNoiseFile(spaced / "sub  dir/b.bin", 30'000, 6);
    dir.folder("src/two  spaces/empty");
    job.setSourcePath(spaced.string());
    state.source.sizeMB = 2.0f;

    const RunResult result = run();
    ASSERT_FALSE(result.stoppedByCheck);
    ASSERT_EQ(view.fileLabel, "Ripping complete");
    EXPECT_EQ(FileNamesIn(dir.path() / "zips"), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
    const fs::path out = unpackRelease();
    EXPECT_EQ(FileNamesIn(out), std::vector<std::string>{"two  spaces"});
    EXPECT_EQ(acetest::treeDifference(spaced, out / "two  spaces"), "");
}
