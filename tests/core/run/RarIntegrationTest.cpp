#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "Fakes.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "ZipContents.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextFile.h"
#include "run/ArchiverStage.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

struct Captured {
    int status = -1;
    std::string output;
};

// Runs a check command of the test itself and keeps what it printed.
Captured capture(const std::string& command)
{
    Captured c;
    FILE* p = ::popen((command + " 2>&1").c_str(), "r");
    if (!p)
        return c;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
        c.output.append(buf, n);
    const int st = ::pclose(p);
    c.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return c;
}

std::string singleQuoted(const fs::path& p)
{
    return "'" + p.string() + "'";
}

struct RarRun {
    TempDir dir;
    ProgramPlaces places;
    PackagingJob job;
    JobState state;
    RecordingRunView view;

    RarRun()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        job.setArchiveName("demo");
        job.setWorkDrive(dir.folder("drive").string());
    }

    ArchiverStageResult run(const fs::path& source, float sourceSizeMB)
    {
        job.setSourcePath(source.string());
        state.sourceSizeMB = sourceSizeMB;
        view.sourcePanel = source.string();
        PosixProcessRunner runner(places.programDir);
        return RunArchiverStage(job, state, places, runner, view);
    }

    // Unpacks the whole set into a new folder.
    fs::path unpack(const fs::path& firstVolume)
    {
        const fs::path out = dir.folder("unpacked");
        const auto x = capture("rar x -y " + singleQuoted(firstVolume) + " " + singleQuoted(out) + "/");
        EXPECT_EQ(x.status, 0) << x.output;
        return out;
    }
};

bool rarInstalled()
{
    TempDir dir;
    return PosixProcessRunner(dir.path()).findProgram("rar").has_value();
}

TEST(RarIntegration, FloppyVolumesUnpackToTheSourcesOwnNameWithoutTheSkippedEntries)
{
    if (!rarInstalled())
        GTEST_SKIP() << "rar is not installed";
    RarRun t;
    const fs::path src = t.dir.folder("some/deep/path/game");
    writeNoiseFile(src / "a.bin", 2500000, 11);
    writeNoiseFile(src / "keep/c.bin", 1000000, 12);
    writeNoiseFile(src / "keep/drop.bin", 1000, 14);
    writeNoiseFile(src / "sub/b.bin", 500000, 13);
    t.job.setSkipList(src.string() + "/sub/*.*\r\n" + src.string() + "/keep/drop.bin");

    const auto r = t.run(src, 4.0f);
    ASSERT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
    ASSERT_TRUE(r.exec.started);
    EXPECT_EQ(r.exec.exitCode, 0);
    ASSERT_EQ(r.volumes.size(), 3u);
    EXPECT_EQ(t.state.zipCount, 3);
    for (size_t i = 0; i + 1 < r.volumes.size(); ++i)
        EXPECT_EQ(fs::file_size(r.workFolder / r.volumes[i]), 1440000u) << r.volumes[i];
    EXPECT_LT(fs::file_size(r.workFolder / r.volumes.back()), 1440000u);

    const fs::path first = r.workFolder / r.volumes.front();
    const auto test = capture("rar t " + singleQuoted(first));
    EXPECT_EQ(test.status, 0) << test.output;

    const fs::path out = t.unpack(first);
    EXPECT_EQ(FileNamesIn(out), std::vector<std::string>{"game"}) << "the source's own name, not its path";
    const fs::path game = out / "game";
    EXPECT_EQ(FileNamesIn(game), (std::vector<std::string>{"a.bin", "keep", "sub"}));
    EXPECT_EQ(FileNamesIn(game / "keep"), std::vector<std::string>{"c.bin"});
    // rar keeps the skipped folder's own entry, empty; nothing inside it.
    EXPECT_EQ(FileNamesIn(game / "sub"), std::vector<std::string>{});
    EXPECT_EQ(readBytes(game / "a.bin"), readBytes(src / "a.bin"));
    EXPECT_EQ(readBytes(game / "keep/c.bin"), readBytes(src / "keep/c.bin"));
}

TEST(RarIntegration, AnImageIsStoredByItsOwnName)
{
    if (!rarInstalled())
        GTEST_SKIP() << "rar is not installed";
    RarRun t;
    const fs::path image = writeNoiseFile(t.dir.path() / "some/deep/path/disc.iso", 300000, 15);
    t.job.setSourceIsIso(true);
    t.job.setVolumeSize(0);

    const auto r = t.run(image, 0.0f);
    ASSERT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
    ASSERT_EQ(r.volumes, std::vector<std::string>{"demo.rar"});
    const fs::path out = t.unpack(r.workFolder / "demo.rar");
    EXPECT_EQ(FileNamesIn(out), std::vector<std::string>{"disc.iso"});
    EXPECT_EQ(readBytes(out / "disc.iso"), readBytes(image));
}

} // namespace
