// Links that point nowhere and links that close a loop, in whole runs with
// the real rar and the shipped ace: the release is made without them, and
// the end of the run says how many were left out.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "Fakes.h"
#include "ScriptedArchiver.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "TreeCompare.h"
#include "WholeRun.h"
#include "ZipContents.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextFile.h"
#include "run/ArchiverCommand.h"
#include "run/ArchiverOutcome.h"
#include "run/ArchiverStage.h"
#include "run/PackagingRun.h"
#include "run/RunValidation.h"
#include "zip/ParallelZipWriter.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class LeftOutLinksRun : public testing::TestWithParam<Archiver>, protected WholeRun {
protected:
    LeftOutLinksRun()
        : WholeRun("src/game", GetParam())
    {
        // A copied tree: files, a linked file, links whose targets are gone,
        // two links that point at each other and a link back to the top.
        writeNoiseFile(source / "a.bin", 2'000'000, 1);
        writeNoiseFile(source / "sub/b.bin", 40'000, 2);
        dir.file("src/game/sub/c.txt", "c");
        fs::create_symlink("a.bin", source / "linked.bin");
        fs::create_symlink(dir.path() / "gone", source / "dangling");
        fs::create_symlink("../gone/include", source / "sub/include");
        fs::create_symlink("pong", source / "sub/ping");
        fs::create_symlink("ping", source / "sub/pong");
        fs::create_directory_symlink("..", source / "sub/up");
    }

    bool archiverMissing() const { return !processes.findProgram(ArchiverProgram(GetParam())); }

    // The volumes out of the zips, unpacked with the archiver's own tool.
    fs::path unpack()
    {
        fs::path out = dir.folder("out");
        UnpackRelease(dir.path() / "zips", out, GetParam() == Archiver::Rar ? "rar x -y -idq" : "unace x -y");
        return out;
    }
};

TEST_P(LeftOutLinksRun, TheReleaseUnpacksToTheTreeWithoutTheLinksThatLeadNowhere)
{
    if (archiverMissing())
        GTEST_SKIP() << ArchiverProgram(GetParam()) << " is not installed";
    if (GetParam() == Archiver::Ace && std::system("command -v unace >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "unace is not installed";
    job.setSkipList(source.string() + "/sub/c.txt"); // two lists: the skip list's and the links'
    const RunResult result = run();
    ASSERT_FALSE(result.stoppedByCheck);
    ASSERT_EQ(view.fileLabel, "Ripping complete") << result.end.reason;
    EXPECT_EQ(view.hintLine, "5 links that point nowhere were left out");
    EXPECT_EQ(FileNamesIn(dir.path() / "zips"), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
    EXPECT_FALSE(fs::exists(places.leftOutLinksFile())) << "the links file goes with the run";

    const fs::path out = unpack();
    EXPECT_EQ(FileNamesIn(out), std::vector<std::string>{"game"});
    EXPECT_EQ(acetest::treeDifference(source, out / "game",
                                      {"dangling", "sub/c.txt", "sub/include", "sub/ping", "sub/pong", "sub/up"}),
              "");
    EXPECT_TRUE(fs::is_regular_file(out / "game/linked.bin")) << "a link to a file is packed as the file";
}

// Unattended, the count is the line the program prints at its end, after
// the older zips' line.
TEST_P(LeftOutLinksRun, AnUnattendedRunPrintsTheCountAfterTheOlderZips)
{
    if (archiverMissing())
        GTEST_SKIP() << ArchiverProgram(GetParam()) << " is not installed";
    dir.file("zips/demo09.zip", "an older set's zip");
    state.session.launchMode = LaunchMode::Unattended;
    const RunResult result = run();
    EXPECT_EQ(result.end.kind, EndDecision::Kind::CloseWindow) << result.end.reason;
    EXPECT_EQ(result.end.exitStatus, kExitOk);
    const auto lines = result.end.output;
    ASSERT_NE(lines.find('\n'), std::string::npos) << lines;
    EXPECT_NE(lines.substr(0, lines.find('\n')).find("demo09.zip"), std::string::npos) << lines;
    EXPECT_EQ(lines.substr(lines.find('\n') + 1), "5 links that point nowhere were left out");
}

// The second list is a private work file, handed over once more with -x@;
// the skip file stays as the skip list makes it.
TEST_P(LeftOutLinksRun, TheLinksGoToTheArchiverInAPrivateSecondList)
{
    job.setSkipList(source.string() + "/sub/c.txt");
    state.source.leftOutLinks = {source.string() + "/dangling", source.string() + "/sub/up"};
    ScriptedArchiver archiver;
    std::string links;
    mode_t mode = 0;
    archiver.action = [&](const std::string&) {
        links = readBytes(places.leftOutLinksFile()).value_or("");
        struct stat st {};
        ::stat(places.leftOutLinksFile().c_str(), &st);
        mode = st.st_mode & 0777;
    };
    RunArchiverStage(job, state, places, archiver, view);
    ASSERT_EQ(archiver.lines.size(), 1u);
    EXPECT_TRUE(
        archiver.lines[0].ends_with(" -x@" + places.skipFile().string() + " -x@" + places.leftOutLinksFile().string()))
        << archiver.lines[0];
    EXPECT_EQ(links, source.string() + "/dangling\r\n" + source.string() + "/sub/up\r\n");
    EXPECT_EQ(mode, 0600u);
    EXPECT_EQ(readBytes(places.skipFile()), source.string() + "/sub/c.txt\r\n");
    RemoveArchiverWorkFiles(places);
    EXPECT_FALSE(fs::exists(places.leftOutLinksFile()));

    state.source.leftOutLinks.clear();
    archiver.lines.clear();
    RunArchiverStage(job, state, places, archiver, view);
    ASSERT_EQ(archiver.lines.size(), 1u);
    EXPECT_TRUE(archiver.lines[0].ends_with(" -x@" + places.skipFile().string())) << "no links, no second list";
    EXPECT_FALSE(fs::exists(places.leftOutLinksFile()));
}

// rar reads each line of its list as a mask, and a line break ends one: a
// link it could not be told to leave out is refused, by its name, before
// anything is written.
TEST_P(LeftOutLinksRun, ALinkNamedWithAWildcardOrALineBreakIsRefusedByName)
{
    for (const std::string name : {"we*rd", "what?", "two\nlines"}) {
        SCOPED_TRACE(name);
        const fs::path link = source / "sub" / name;
        fs::create_symlink("gone", link);
        state.session.launchMode = LaunchMode::Interactive;
        RunResult attended = run();
        ASSERT_TRUE(attended.stoppedByCheck);
        ASSERT_TRUE(attended.validation.outcome.message);
        EXPECT_EQ(attended.validation.outcome.message->text, std::string(kLinkNameUnlistable) + "\n" + link.string());

        state.session.launchMode = LaunchMode::Unattended;
        RunResult unattended = run();
        ASSERT_TRUE(unattended.stoppedByCheck);
        const std::string& why = unattended.validation.reason;
        EXPECT_EQ(why.find('\n'), std::string::npos) << "one line: " << why;
        EXPECT_NE(why.find("sub/" + (name == "two\nlines" ? std::string("two\\nlines") : name)), std::string::npos)
            << why;
        fs::remove(link);
    }
    EXPECT_FALSE(fs::exists(dir.path() / "drive/Zarvo001")) << "refused before the work folder";
    EXPECT_TRUE(FileNamesIn(dir.path() / "zips").empty());
}

INSTANTIATE_TEST_SUITE_P(Archivers, LeftOutLinksRun, testing::Values(Archiver::Rar, Archiver::Ace),
                         [](const auto& info) { return std::string(ArchiverProgram(info.param)); });

// Only rar's open errors for the links it was told to leave out let its
// status 6 pass; any other error still fails the run.
TEST(OnlyTheseLinksUnopened, EveryErrorMustBeAnOpenErrorOfAListedLink)
{
    const std::vector<std::string> links{"/s/game/dangling", "/s/game/sub/ping"};
    const struct {
        std::string errors;
        bool passes;
    } cases[] = {
        {"\nCannot open /s/game/dangling\nNo such file or directory\n", true},
        {"\nCannot open /s/game/sub/ping\nToo many levels of symbolic links\n"
         "Cannot open /s/game/dangling\nNo such file or directory\n",
         true},
        {"Cannot open /s/game/other\nPermission denied\n", false},
        {"Cannot open /s/game/dangling\nNo such file or directory\nCannot open /s/game/a.bin\nPermission denied\n",
         false},
        {"Cannot open /s/game/dangling\nNo such file or directory\nWrite error in the file /w/demo.part3.rar\n"
         "No space left on device\n",
         false},
        {"Cannot open /s/game/dangling\nsomething else\n", false},
        {"Cannot open /s/game/dangling\n", false},
        {"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OnlyTheseLinksUnopened(c.errors, links), c.passes) << c.errors;
    EXPECT_FALSE(OnlyTheseLinksUnopened("Cannot open /s/game/dangling\nNo such file or directory\n", {}));
}

} // namespace
