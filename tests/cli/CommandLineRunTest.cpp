// The program started from the command line in a copy of its folder, with
// a home folder of its own, offscreen and with the real rar.

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <regex>

#include <unistd.h>

#include "SmallDrive.h"
#include "TempDir.h"
#include "ZipContents.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextFile.h"

namespace fs = std::filesystem;
using namespace zarvo;

namespace {

class CommandLineRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(fs::path(ZARVO_PROGRAM_DIR) / "zarvo32"))
            GTEST_SKIP() << "the program is not built";
        program = dir.path() / "program";
        fs::copy(ZARVO_PROGRAM_DIR, program, fs::copy_options::recursive);
        for (const char* leftover : {"Zarvo32.ini", "skip.txt", "size.txt", "file_id.diz", "~zarvo.diz"})
            fs::remove(program / leftover);
        // Not a first start: the thunder is the splash window's own test.
        writeLines(program / "Zarvo32.ini", {"Vers=v3.15", "", ""});

        dir.file("src/data.bin", pseudoRandom(1300000));
        dir.file("src/docs/readme.txt", "read me\r\n");
        dir.file("file_id.diz", "  Demo release              \r\n  by nobody                 \r\n");
        dir.file("rel.nfo", "The release\r\n");
        dir.folder("zips");
        dir.folder("home");
        dir.folder("tmp");
    }

    static std::string pseudoRandom(size_t n)
    {
        std::string s(n, '\0');
        uint32_t x = 12345;
        for (auto& c : s) {
            x = x * 1103515245u + 12345u;
            c = static_cast<char>(x >> 24);
        }
        return s;
    }

    std::string p(const std::string& relative) const { return (dir.path() / relative).string(); }

    // A complete job: volumes of 500,000 bytes, so the source gives three.
    std::string script(const std::string& nfo = "rel.nfo")
    {
        const std::vector<std::string> lines = {
            "Zarvo32 script - 09-05-1998  07:08:09", "Source: " + p("src"), "Skip: ", "",
            "Diz: " + p("file_id.diz"), "AutoN: False", "Col: ", "Lin: ", "Nfo: " + p(nfo), " 1st: 0",
            " File:False", " Extra:", "Zip: " + p("zips"), " name:demo", " Size: 1", " Solid: 3", " Extra: 0",
        };
        const std::string path = p("job.rip");
        EXPECT_TRUE(writeLines(path, lines));
        return path;
    }

    QProcessEnvironment environment(const QString& today = {}) const
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", QString::fromStdString(p("home")));
        env.insert("TMPDIR", QString::fromStdString(p("tmp")));
        // Nothing but the run writes to the home folder, the work drive.
        for (const char* xdg : {"XDG_CACHE_HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
            env.insert(xdg, QString::fromStdString(p("tmp")));
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.remove("DISPLAY");
        env.remove("WAYLAND_DISPLAY");
        env.remove("ZARVO32_TODAY");
        if (!today.isEmpty())
            env.insert("ZARVO32_TODAY", today);
        for (const auto& [name, value] : extraEnvironment)
            env.insert(name, value);
        return env;
    }

    struct Ended {
        bool finished = false;
        int status = -1;
        std::string errors;
        std::string output;
    };

    void start(QProcess& process, const std::string& argument, const QString& today = {}) const
    {
        process.setProcessEnvironment(environment(today));
        process.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        process.start(QString::fromStdString((program / "zarvo32").string()),
                      argument.empty() ? QStringList{} : QStringList{QString::fromStdString(argument)});
        EXPECT_TRUE(process.waitForStarted());
    }

    static Ended waitForEnd(QProcess& process, int waitMs)
    {
        Ended e;
        e.finished = process.waitForFinished(waitMs);
        if (!e.finished) {
            process.kill();
            process.waitForFinished();
        }
        e.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        e.errors = process.readAllStandardError().toStdString();
        e.output = process.readAllStandardOutput().toStdString();
        return e;
    }

    Ended run(const std::string& argument, const QString& today = {}, int waitMs = 120000)
    {
        QProcess process;
        start(process, argument, today);
        return waitForEnd(process, waitMs);
    }

    // The stand-in archiver takes rar's place in the program folder, where
    // the program looks first.
    void useFakeArchiver()
    {
        fs::create_symlink(fs::path(ZARVO_TEST_DOUBLES_DIR) / "fake_archiver", program / "rar");
        extraEnvironment["FAKE_ARCHIVER_PID_FILE"] = QString::fromStdString(p("archiver.pid"));
    }

    // Waits until the archiver is writing its volume number `volumes`.
    std::optional<pid_t> archiverWriting(QProcess& process, size_t volumes) const
    {
        const fs::path work = dir.path() / "home/Zarvo001";
        for (int i = 0; i < 600 && process.state() == QProcess::Running; ++i) {
            const auto pid = readBytes(p("archiver.pid"));
            if (pid && !pid->empty() && fs::exists(work) && FileNamesIn(work).size() >= volumes)
                return static_cast<pid_t>(std::stol(*pid));
            process.waitForFinished(50);
        }
        return std::nullopt;
    }

    // A process that has ended (a zombie nobody reaps counts as ended).
    static bool hasEnded(pid_t pid)
    {
        const auto stat = readBytes("/proc/" + std::to_string(pid) + "/stat");
        if (!stat)
            return true;
        const auto close = stat->rfind(')');
        return close != std::string::npos && close + 2 < stat->size() && (*stat)[close + 2] == 'Z';
    }

    std::vector<std::string> zips() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path() / "zips"))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    bool inProgram(const char* name) const { return fs::exists(program / name); }

    static size_t lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

    // Work folders the runs left on the work drive (the home folder).
    std::vector<std::string> workFolders() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path() / "home"))
            if (e.path().filename().string().rfind("Zarvo", 0) == 0)
                names.push_back(e.path().filename().string());
        return names;
    }

    TempDir dir;
    fs::path program;
    std::map<QString, QString> extraEnvironment;
};

} // namespace

TEST_F(CommandLineRun, BangWithACompleteScriptMakesTheReleaseAndCleansUp)
{
    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(e.errors, "") << "a completed run says nothing on standard error";
    EXPECT_EQ(e.output, "") << "nor on standard output: the archiver's output is not passed through";
    EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
    for (const char* work : {"skip.txt", "size.txt", "file_id.diz", "rel.nfo"})
        EXPECT_FALSE(inProgram(work)) << work;
    EXPECT_TRUE(inProgram("Zarvo32.ini"));
}

TEST_F(CommandLineRun, DollarPutsTheDateIntoEveryZipName)
{
    const Ended e = run("$" + script(), "1998-09-05");
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    const auto names = zips();
    ASSERT_EQ(names.size(), 3u);
    for (const auto& name : names)
        EXPECT_TRUE(std::regex_match(name, std::regex("demo09598[0-9]{2}\\.zip"))) << name;
}

// Starts that cannot run end by themselves, without a zip, with a status
// that says so and one line on standard error.
TEST_F(CommandLineRun, UnattendedStartsThatCannotRunEndWithAFailureStatus)
{
    const std::string complete = script();
    fs::remove(p("rel.nfo"));
    const struct {
        std::string argument;
        const char* why; // a piece of the line on standard error
    } cases[] = {
        {"!" + complete, "nfo"},                        // the same script, its nfo gone
        {"!", "can't be opened"},                       // no path at all
        {"!\"" + complete + "\"", "can't be opened"}, // the quotes are part of the path
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const Ended e = run(c.argument, {}, 30000);
        ASSERT_TRUE(e.finished) << "the program must end by itself";
        EXPECT_NE(e.status, 0);
        EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
        EXPECT_NE(e.errors.find(c.why), std::string::npos) << e.errors;
        EXPECT_TRUE(zips().empty());
    }
}

// A job that is complete up to a line the reader refuses is never run, and
// an archiver that is not there is named on standard error.
TEST_F(CommandLineRun, APartlyReadScriptOrAMissingArchiverEndsWithTheReason)
{
    const std::string path = script();
    auto bytes = readBytes(path);
    ASSERT_TRUE(bytes);
    const std::string badSize = std::regex_replace(*bytes, std::regex(" Size: 1"), " Size: 250");
    const std::string broken = p("broken.rip");
    ASSERT_TRUE(writeBytes(broken, badSize));

    Ended e = run("!" + broken, {}, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_NE(e.status, 0);
    EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
    EXPECT_NE(e.errors.find("volume size"), std::string::npos) << e.errors;
    EXPECT_TRUE(workFolders().empty()) << "the archiver stage never began";
    EXPECT_TRUE(zips().empty());

    extraEnvironment["PATH"] = QString::fromStdString(p("no-programs-here"));
    e = run("!" + path, {}, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_NE(e.status, 0);
    EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
    EXPECT_NE(e.errors.find("rar was not found"), std::string::npos) << e.errors;
    EXPECT_TRUE(workFolders().empty()) << "the empty work folder is removed";
    EXPECT_TRUE(zips().empty());
}

TEST_F(CommandLineRun, APlainPathLoadsTheJobAndRunsNothing)
{
    const Ended e = run(script(), {}, 2000);
    EXPECT_FALSE(e.finished) << "the window stays open for the user: " << e.errors;
    EXPECT_TRUE(zips().empty());
}

TEST_F(CommandLineRun, ASecondCopyHandsOverAndEndsWithoutRunning)
{
    QProcess first;
    first.setProcessEnvironment(environment());
    first.start(QString::fromStdString((program / "zarvo32").string()), QStringList{});
    ASSERT_TRUE(first.waitForStarted());
    const fs::path socket = dir.path() / "tmp" / ("zarvo32-" + std::to_string(::getuid()));
    for (int i = 0; i < 100 && !fs::exists(socket); ++i)
        first.waitForFinished(50);
    ASSERT_TRUE(fs::exists(socket)) << "the first copy listens";
    dir.file("program/skip.txt", "the first copy's\r\n");

    const Ended second = run("!" + script(), {}, 30000);
    EXPECT_TRUE(second.finished);
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(zips().empty());
    EXPECT_TRUE(inProgram("skip.txt"));
    EXPECT_EQ(first.state(), QProcess::Running);
    first.kill();
    first.waitForFinished();
}

// The archiver stops part way: no zip, the volumes it wrote stay, status 2
// and exactly one line on standard error.
TEST_F(CommandLineRun, AnArchiverThatStopsPartWayEndsWithStatusTwoAndItsReason)
{
    useFakeArchiver();
    const std::string job = script();
    const fs::path work = dir.path() / "home/Zarvo001";
    const struct {
        const char* fail;
        std::vector<std::string> left;
        std::string line;
    } cases[] = {
        {"5:2", {"demo.part1.rar", "demo.part2.rar"},
         "rar ended with status 5: Write error in the file " + (work / "demo.part3.rar").string() + "\n"},
        {"6:0", {}, "rar ended with status 6: Write error in the file " + (work / "demo.part1.rar").string() + "\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.fail);
        extraEnvironment["FAKE_ARCHIVER_FAIL"] = c.fail;
        const Ended e = run("!" + job, {}, 30000);
        ASSERT_TRUE(e.finished);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.errors, c.line);
        EXPECT_EQ(e.output, "");
        EXPECT_TRUE(zips().empty());
        if (c.left.empty())
            EXPECT_FALSE(fs::exists(work)) << "an empty work folder is removed";
        else
            EXPECT_EQ(FileNamesIn(work), c.left);
        fs::remove_all(work);
    }
}

// The real rar on a work drive too small for the set.
TEST_F(CommandLineRun, RarOnAWorkDriveThatFillsUpEndsWithItsWriteError)
{
    if (!PosixProcessRunner(program).findProgram("rar"))
        GTEST_SKIP() << "rar is not installed";
    // The home folder is the work drive: room for two of the three volumes.
    const SmallDrive home(dir.path() / "home", 1100000);
    if (!home.mounted())
        GTEST_SKIP() << home.why();
    const Ended e = run("!" + script(), {}, 60000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
    const fs::path work = dir.path() / "home/Zarvo001";
    EXPECT_EQ(e.errors, "rar ended with status 5: Write error in the file " + (work / "demo.part3.rar").string() + "\n");
    EXPECT_EQ(e.output, "");
    EXPECT_TRUE(zips().empty());
    EXPECT_EQ(FileNamesIn(work), (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar"}));
    for (const char* volume : {"demo.part1.rar", "demo.part2.rar"})
        EXPECT_EQ(fs::file_size(work / volume), 500000u) << volume;
}

// SIGTERM (a cron timeout) and SIGINT (Ctrl-C) while the archiver writes:
// it is stopped, the volumes it finished stay, nothing half-written is left,
// and the run ends with status 2 and one line.
TEST_F(CommandLineRun, ASignalDuringTheArchiverEndsTheRunWithStatusTwoAndNoPartialFile)
{
    useFakeArchiver();
    extraEnvironment["FAKE_ARCHIVER_PAUSE_MS"] = "1000";
    const std::string job = script();
    const fs::path work = dir.path() / "home/Zarvo001";
    for (const auto& [sig, name] : {std::pair{SIGTERM, "SIGTERM"}, std::pair{SIGINT, "SIGINT"}}) {
        SCOPED_TRACE(name);
        fs::remove(p("archiver.pid"));
        QProcess process;
        start(process, "!" + job);
        const auto archiver = archiverWriting(process, 2);
        ASSERT_TRUE(archiver) << "the archiver did not get going";
        ::kill(static_cast<pid_t>(process.processId()), sig);
        const Ended e = waitForEnd(process, 30000);
        ASSERT_TRUE(e.finished);
        EXPECT_EQ(e.status, 2);
        EXPECT_EQ(e.errors, std::string("the run was aborted by ") + name + "\n");
        EXPECT_EQ(e.output, "");
        EXPECT_TRUE(hasEnded(*archiver));
        EXPECT_TRUE(zips().empty());
        const auto left = FileNamesIn(work);
        ASSERT_FALSE(left.empty()) << "the finished volume stays";
        for (const auto& volume : left)
            EXPECT_EQ(fs::file_size(work / volume), 500000u) << volume << " is half-written";
        fs::remove_all(work);
    }
}

// Killed outright, the program takes the archiver with it.
TEST_F(CommandLineRun, TheArchiverEndsWithAKilledProgram)
{
    useFakeArchiver();
    extraEnvironment["FAKE_ARCHIVER_PAUSE_MS"] = "60000"; // minutes of work
    QProcess process;
    start(process, "!" + script());
    const auto archiver = archiverWriting(process, 1);
    ASSERT_TRUE(archiver) << "the archiver did not get going";
    process.kill();
    process.waitForFinished();
    bool ended = false;
    for (int i = 0; i < 300 && !ended; ++i) {
        ended = hasEnded(*archiver);
        if (!ended)
            ::usleep(100000);
    }
    EXPECT_TRUE(ended) << "the archiver outlived the program";
    if (!ended)
        ::kill(*archiver, SIGKILL);
}
