#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

#include "Fakes.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "platform/PosixProcessRunner.h"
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

TEST(RarIntegration, FloppyVolumesOfTheSourceWithoutTheSkippedFolder)
{
    TempDir dir;
    PosixProcessRunner runner(dir.folder("prog"));
    if (!runner.findProgram("rar"))
        GTEST_SKIP() << "rar is not installed";

    ProgramPlaces places;
    places.programDir = dir.path() / "prog";
    places.homeDir = dir.folder("home");
    const fs::path src = dir.folder("src");
    writeNoiseFile(src / "a.bin", 2500000, 11);
    writeNoiseFile(src / "keep/c.bin", 1000000, 12);
    writeNoiseFile(src / "sub/b.bin", 500000, 13);

    PackagingJob job;
    job.setSourcePath(src.string());
    job.setSkipList(src.string() + "/sub/*.*\r\n");
    job.setArchiveName("demo");
    job.setWorkDrive(dir.folder("drive").string());
    JobState state;
    state.sourceSizeMB = 4.0f;
    RecordingRunView view;
    view.sourcePanel = src.string();

    const auto r = RunArchiverStage(job, state, places, runner, view);
    ASSERT_EQ(r.end, ArchiverStageEnd::Volumes) << r.reason;
    ASSERT_TRUE(r.exec.started);
    EXPECT_EQ(r.exec.exitCode, 0);
    ASSERT_EQ(r.volumes.size(), 3u);
    EXPECT_EQ(state.zipCount, 3);
    for (size_t i = 0; i + 1 < r.volumes.size(); ++i)
        EXPECT_EQ(fs::file_size(r.workFolder / r.volumes[i]), 1440000u) << r.volumes[i];
    EXPECT_LT(fs::file_size(r.workFolder / r.volumes.back()), 1440000u);

    const fs::path first = r.workFolder / r.volumes.front();
    // -v: the whole set, not just the first volume.
    const auto listing = capture("rar lb -v " + singleQuoted(first));
    EXPECT_EQ(listing.status, 0) << listing.output;
    EXPECT_NE(listing.output.find("src/a.bin"), std::string::npos) << listing.output;
    EXPECT_NE(listing.output.find("src/keep/c.bin"), std::string::npos) << listing.output;
    // rar keeps the skipped folder's own entry, empty; nothing inside it.
    EXPECT_EQ(listing.output.find("src/sub/"), std::string::npos) << listing.output;
    EXPECT_EQ(listing.output.find("b.bin"), std::string::npos) << listing.output;

    const auto test = capture("rar t " + singleQuoted(first));
    EXPECT_EQ(test.status, 0) << test.output;
}

} // namespace
