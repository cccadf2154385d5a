#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <thread>
#include <unistd.h>

#include "NoFreeDescriptors.h"
#include "TempDir.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

struct SplitCase {
    std::string line;
    std::vector<std::string> words;
};

class SplitCommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, FollowsTheWindowsRules)
{
    EXPECT_EQ(splitCommandLine(GetParam().line), GetParam().words) << "line: [" << GetParam().line << "]";
}

INSTANTIATE_TEST_SUITE_P(Cases, SplitCommandLine,
                         testing::Values(SplitCase{"", {}}, SplitCase{"   \t ", {}},
                                         SplitCase{"rar a -r", {"rar", "a", "-r"}},
                                         SplitCase{"  rar   a\t-r  ", {"rar", "a", "-r"}},
                                         SplitCase{R"(rar "/home/u/my games" -x@/p/skip.txt)",
                                                   {"rar", "/home/u/my games", "-x@/p/skip.txt"}},
                                         SplitCase{R"(a"b c"d)", {"ab cd"}}, SplitCase{R"(x "" y)", {"x", "", "y"}},
                                         SplitCase{R"(c:\games\ "d:\x\")", {R"(c:\games\)", R"(d:\x\)"}},
                                         SplitCase{R"(open "unclosed quote)", {"open", "unclosed quote"}},
                                         SplitCase{"ace a -r -y  -m0 ", {"ace", "a", "-r", "-y", "-m0"}}));

TEST(GetShortFileName, GivesAnExistingPathItselfAndEmptyTextOtherwise)
{
    TempDir dir;
    const auto file = dir.file("a file.txt", "x").string();
    const auto folder = dir.folder("sub").string();
    EXPECT_EQ(GetShortFileName(file), file);
    EXPECT_EQ(GetShortFileName(folder), folder);
    EXPECT_EQ(GetShortFileName((dir.path() / "missing").string()), "");
    EXPECT_EQ(GetShortFileName(""), "");
}

// A temporary program folder holding small shell programs.
class PosixProcessRunnerTest : public testing::Test {
protected:
    fs::path program(const std::string& name, const std::string& body, bool executable = true)
    {
        auto p = dir.file("prog/" + name, "#!/bin/sh\n" + body + "\n");
        if (executable)
            fs::permissions(p, fs::perms::owner_all, fs::perm_options::add);
        return p;
    }
    fs::path programDir() const { return dir.path() / "prog"; }

    TempDir dir;
};

TEST_F(PosixProcessRunnerTest, RunsAProgramOfTheProgramFolderAndGivesItsStatus)
{
    program("status", "exit \"$1\"");
    PosixProcessRunner runner(programDir());
    const auto r = runner.execCmd("status 3", {});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    EXPECT_EQ(r.program, "status");
}

TEST_F(PosixProcessRunnerTest, ProgramFolderComesBeforePath)
{
    program("true", "exit 7");
    PosixProcessRunner runner(programDir());
    EXPECT_EQ(runner.execCmd("true", {}).exitCode, 7);
}

TEST_F(PosixProcessRunnerTest, NonExecutableFileInProgramFolderIsPassedOver)
{
    program("sh", "exit 9", false);
    PosixProcessRunner runner(programDir());
    const auto r = runner.execCmd(R"(sh -c "exit 4")", {});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 4);
}

TEST_F(PosixProcessRunnerTest, FindsAProgramOnPath)
{
    dir.folder("prog");
    PosixProcessRunner runner(programDir());
    const auto r = runner.execCmd(R"(sh -c "exit 3")", {});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
}

TEST_F(PosixProcessRunnerTest, QuotedWordsArriveAsOneArgumentWithoutTheirQuotes)
{
    program("args", "out=$1; shift; printf '%s|' \"$@\" > \"$out\"");
    PosixProcessRunner runner(programDir());
    const auto out = dir.path() / "out.txt";
    ASSERT_TRUE(runner.execCmd("args " + out.string() + R"( "a b"  c\d "" e"f g")", {}).started);
    EXPECT_EQ(readBytes(out), std::string("a b|c\\d||ef g|"));
}

TEST_F(PosixProcessRunnerTest, AWordWithASlashIsTakenAsAPath)
{
    program("here", "exit 5");
    PosixProcessRunner runner(dir.path() / "elsewhere");
    EXPECT_EQ(runner.execCmd((programDir() / "here").string(), {}).exitCode, 5);
    EXPECT_FALSE(runner.execCmd("./no/such/program", {}).started);
}

TEST_F(PosixProcessRunnerTest, MissingProgramReturnsAtOnceNotStarted)
{
    dir.folder("prog");
    PosixProcessRunner runner(programDir());
    const auto r = runner.execCmd("no-such-archiver-here a -r x", {});
    EXPECT_FALSE(r.started);
    EXPECT_EQ(r.program, "no-such-archiver-here");
    EXPECT_FALSE(runner.execCmd("", {}).started);
    EXPECT_FALSE(runner.execCmd("   ", {}).started);
}

// Only a program that is not there is not found; any other failure to
// start it keeps the system's reason.
TEST_F(PosixProcessRunnerTest, AProgramThatCannotStartSaysWhy)
{
    program("found", "exit 0");
    dir.file("prog/garbled", "\x7f\x01 no program");
    fs::permissions(programDir() / "garbled", fs::perms::owner_all, fs::perm_options::add);
    PosixProcessRunner runner(programDir());
    const struct {
        const char* what;
        const char* cmdline;
        bool withoutDescriptors;
        int startError;
    } cases[] = {
        {"a program that is not there", "no-such-archiver-here a", false, ENOENT},
        {"a path that is not there", "./no/such/program", false, ENOENT},
        {"a file the system cannot run", "garbled", false, ENOEXEC},
        {"a program with no descriptor free", "found", true, EMFILE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ExecResult r;
        if (c.withoutDescriptors) {
            const NoFreeDescriptors full;
            r = runner.execCmd(c.cmdline, {});
        } else {
            r = runner.execCmd(c.cmdline, {});
        }
        EXPECT_FALSE(r.started);
        EXPECT_EQ(r.startError, c.startError) << std::strerror(r.startError);
    }
    EXPECT_TRUE(runner.execCmd("found", {}).started);
}

// The program holds until the test lets it go: execCmd may not have
// returned before, and the program's last write is there after.
TEST_F(PosixProcessRunnerTest, WaitsUntilTheProgramHasEnded)
{
    program("held", "touch \"$1.running\"; while [ ! -e \"$1.go\" ]; do sleep 0.01; done; echo done > \"$1\"");
    PosixProcessRunner runner(programDir());
    const auto out = dir.path() / "held.txt";
    std::atomic<bool> returned = false;
    ExecResult result;
    std::thread running([&] {
        result = runner.execCmd("held " + out.string(), {});
        returned = true;
    });
    const auto startedMark = fs::path(out.string() + ".running");
    while (!fs::exists(startedMark) && !returned)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_FALSE(returned) << "returned while the program still runs";
    dir.file("held.txt.go", "");
    running.join();
    EXPECT_TRUE(result.started);
    EXPECT_EQ(readBytes(out), std::string("done\n"));
}

TEST_F(PosixProcessRunnerTest, ProgramRunsInTheCurrentFolder)
{
    program("where", "pwd > where.txt");
    const auto work = dir.folder("work");
    const auto old = fs::current_path();
    fs::current_path(work);
    PosixProcessRunner runner(programDir());
    const auto r = runner.execCmd("where", {});
    fs::current_path(old);
    ASSERT_TRUE(r.started);
    EXPECT_EQ(readBytes(work / "where.txt"), fs::canonical(work).string() + "\n");
}

TEST_F(PosixProcessRunnerTest, ProgramKilledBySignalIsReportedAsEnded)
{
    program("killed", "kill -9 $$");
    PosixProcessRunner runner(programDir());
    const auto r = runner.execCmd("killed", {});
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 128 + 9);
}

TEST_F(PosixProcessRunnerTest, OutputGoesToTheNamedFilesAndNeverToThisProgramsStreams)
{
    program("talk", "echo progress; echo 'Write error in the file x' >&2");
    PosixProcessRunner runner(programDir());
    ExecOptions options;
    options.outputFile = dir.path() / "out.txt";
    options.errorFile = dir.path() / "err.txt";
    dir.file("out.txt", "an older run's output\n");

    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const auto named = runner.execCmd("talk", options);
    const auto discarded = runner.execCmd("talk", {});
    const std::string ownOut = testing::internal::GetCapturedStdout();
    const std::string ownErr = testing::internal::GetCapturedStderr();

    EXPECT_EQ(named.exitCode, 0);
    EXPECT_EQ(discarded.exitCode, 0);
    EXPECT_EQ(readBytes(options.outputFile), std::string("progress\n"));
    EXPECT_EQ(readBytes(options.errorFile), std::string("Write error in the file x\n"));
    EXPECT_EQ(ownOut, "");
    EXPECT_EQ(ownErr, "");
}

TEST_F(PosixProcessRunnerTest, StandardInputIsEmptySoNothingWaitsForAnAnswer)
{
    program("ask", "if read answer; then exit 1; fi; exit 0");
    PosixProcessRunner runner(programDir());
    EXPECT_EQ(runner.execCmd("ask", {}).exitCode, 0);
}

TEST_F(PosixProcessRunnerTest, RunsInAProcessGroupOfItsOwn)
{
    // A terminal's Ctrl-C goes to this program's group, not to the child's.
    program("group", "echo $$ $(cut -d' ' -f5 /proc/$$/stat)");
    PosixProcessRunner runner(programDir());
    ExecOptions options;
    options.outputFile = dir.path() / "group.txt";
    ASSERT_EQ(runner.execCmd("group", options).exitCode, 0);
    const auto ids = readBytes(options.outputFile);
    ASSERT_TRUE(ids);
    const auto blank = ids->find(' ');
    ASSERT_NE(blank, std::string::npos);
    EXPECT_EQ(ids->substr(0, blank) + "\n", ids->substr(blank + 1)) << "pid and process group";
    EXPECT_NE(std::to_string(::getpgrp()) + "\n", ids->substr(blank + 1));
}

TEST_F(PosixProcessRunnerTest, TheWindowsEventsAreHandledWhileItRunsAndAStopEndsIt)
{
    program("long", "sleep 30");
    PosixProcessRunner runner(programDir());
    int waits = 0;
    ExecOptions options;
    options.whileWaiting = [&] { ++waits; };
    options.stopRequested = [&] { return waits >= 3; };
    const auto r = runner.execCmd("long", options);
    EXPECT_TRUE(r.started);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.exitCode, 128 + SIGTERM);
    EXPECT_GE(waits, 3);
}

TEST_F(PosixProcessRunnerTest, AProgramThatIgnoresTheStopIsKilledAfterTheGrace)
{
    program("stubborn", "trap '' TERM; touch \"$1\"; while :; do sleep 0.05; done");
    PosixProcessRunner runner(programDir(), std::chrono::milliseconds(100));
    const fs::path ready = dir.path() / "ignoring";
    ExecOptions options;
    options.stopRequested = [&] { return fs::exists(ready); };
    const auto r = runner.execCmd("stubborn " + ready.string(), options);
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(r.exitCode, 128 + SIGKILL);
}

TEST_F(PosixProcessRunnerTest, AProgramLeftAloneIsNotStopped)
{
    program("short", "sleep 0.2; exit 6");
    PosixProcessRunner runner(programDir());
    int waits = 0;
    ExecOptions options;
    options.whileWaiting = [&] { ++waits; };
    options.stopRequested = [] { return false; };
    const auto r = runner.execCmd("short", options);
    EXPECT_FALSE(r.stopped);
    EXPECT_EQ(r.exitCode, 6);
    EXPECT_GT(waits, 0);
}

} // namespace
