// The program started from the command line in a copy of its folder, with
// a home folder of its own, offscreen and with the real rar.

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <sstream>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "CompleteJob.h"
#include "DeepPath.h"
#include "Fakes.h"
#include "ProgramFolder.h"
#include "PseudoTerminal.h"
#include "ReadOnlyMount.h"
#include "SmallDrive.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "ZipContents.h"
#include "job/ScriptFile.h"
#include "platform/PosixProcessRunner.h"
#include "platform/TextFile.h"
#include "run/ReleaseRecord.h"

namespace fs = std::filesystem;
using namespace zarvo;

namespace {

class CommandLineRun : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!ProgramIsBuilt())
            GTEST_SKIP() << "the program is not built";
        program = dir.path() / "program";
        LayProgramFolder(program);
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
    std::vector<std::string> jobLines(const std::string& nfo = "rel.nfo", const std::string& source = "src",
                                      const std::string& zipFolder = "zips") const
    {
        return {
            "Zarvo32 script - 09-05-1998  07:08:09",
            "Source: " + p(source),
            "Skip: ",
            "",
            "Diz: " + p("file_id.diz"),
            "AutoN: False",
            "Col: ",
            "Lin: ",
            "Nfo: " + p(nfo),
            " 1st: 0",
            " File:False",
            " Extra:",
            "Zip: " + p(zipFolder),
            " name:demo",
            " Size: 1",
            " Solid: 3",
            " Extra: 0",
        };
    }

    // The complete job with an extra: " File:" True (a file) or False (a folder).
    std::vector<std::string> extraJob(const std::string& kind, const std::string& extra) const
    {
        auto lines = jobLines();
        lines[10] = " File:" + kind;
        lines[11] = " Extra:" + extra;
        return lines;
    }

    std::string script(const std::string& nfo = "rel.nfo", const std::string& source = "src",
                       const std::string& zipFolder = "zips", const std::string& name = "job.rip")
    {
        std::string path = p(name);
        EXPECT_TRUE(writeLines(path, jobLines(nfo, source, zipFolder)));
        return path;
    }

    // The complete job with one line changed, written to its own file.
    std::string scriptWith(size_t index, const std::string& line, const std::string& file)
    {
        auto lines = jobLines();
        lines[index] = line;
        std::string path = p(file);
        EXPECT_TRUE(writeLines(path, lines));
        return path;
    }

    // Every file below the folder the program is started in, but the
    // folders the runs write to, with its size.
    std::map<std::string, uintmax_t> startFolderFiles() const
    {
        std::map<std::string, uintmax_t> files;
        for (const auto& e : fs::recursive_directory_iterator(dir.path())) {
            const std::string relative = fs::relative(e.path(), dir.path()).string();
            const std::string top = relative.substr(0, relative.find('/'));
            if (top == "zips" || top == "home" || top == "tmp" || top == "program")
                continue;
            files[relative] = e.is_regular_file() ? e.file_size() : 0;
        }
        return files;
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
        env.remove("XDG_RUNTIME_DIR");
        if (!today.isEmpty())
            env.insert("ZARVO32_TODAY", today);
        for (const auto& [name, value] : extraEnvironment)
            env.insert(name, value);
        for (const auto& name : unsetEnvironment)
            env.remove(name);
        return env;
    }

    struct Ended {
        bool finished = false;
        int status = -1;
        std::string errors;
        std::string output;
    };

    // Starts the program of a program folder (the copy's by default), with
    // the options first (if any) and then the argument.
    void start(QProcess& process, const std::string& argument, const QString& today = {}, const fs::path& folder = {})
    {
        QStringList arguments = options;
        if (!argument.empty())
            arguments << QString::fromStdString(argument);
        process.setProcessEnvironment(environment(today));
        process.setWorkingDirectory(QString::fromStdString((startIn.empty() ? dir.path() : startIn).string()));
        QString executable = QString::fromStdString(((folder.empty() ? program : folder) / "zarvo32").string());
        directOutput(process, executable, arguments);
        process.start(executable, arguments);
        EXPECT_TRUE(process.waitForStarted());
    }

    // Where the program's standard output goes: a pipe the test reads, a
    // full device, or a pipe nobody reads any more (the shell opens a fifo
    // both ways, opens it again for writing and closes its reading end).
    enum class Output { Read, Full, ClosedPipe };

    void directOutput(QProcess& process, QString& executable, QStringList& arguments) const
    {
        if (output == Output::Full)
            process.setStandardOutputFile("/dev/full");
        if (output != Output::ClosedPipe)
            return;
        const QString intoAClosedPipe =
            "mkfifo \"$0\" && exec 4<>\"$0\" 5>\"$0\" 4<&- && rm \"$0\" && exec \"$@\" >&5 5>&-";
        arguments =
            QStringList{"-c", intoAClosedPipe, QString::fromStdString(p("tmp/output.fifo")), executable} + arguments;
        executable = "sh";
    }

    Ended run(const std::string& argument, const QString& today = {}, int waitMs = 120000, const fs::path& folder = {})
    {
        QProcess process;
        start(process, argument, today, folder);
        return finish(process, waitMs);
    }

    // Every line on standard error says whose it is; the tests compare what
    // follows the name.
    static std::string withoutProgramName(const std::string& errors)
    {
        const std::string name = "zarvo32: ";
        std::string lines;
        for (size_t start = 0; start < errors.size();) {
            const size_t end = std::min(errors.find('\n', start), errors.size() - 1) + 1;
            const std::string line = errors.substr(start, end - start);
            EXPECT_TRUE(line.starts_with(name)) << "a line on standard error without the program's name: " << line;
            lines += line.starts_with(name) ? line.substr(name.size()) : line;
            start = end;
        }
        return lines;
    }

    static Ended finish(QProcess& process, int waitMs = 120000)
    {
        Ended e;
        e.finished = process.waitForFinished(waitMs);
        if (!e.finished) {
            process.kill();
            process.waitForFinished();
        }
        e.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        e.errors = withoutProgramName(process.readAllStandardError().toStdString());
        e.output = process.readAllStandardOutput().toStdString();
        return e;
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

    std::vector<std::string> zips(const std::string& folder = "zips") const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path() / folder))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    bool inProgram(const char* name) const { return fs::exists(program / name); }

    // The names in the one volume of a zip, as rar lists them.
    QStringList volumeNames(const fs::path& zipFile) const
    {
        const auto zip = ReadZip(zipFile);
        if (!zip)
            return {};
        for (const auto& entry : zip->entries) {
            if (entry.name.size() <= 4 || entry.name.compare(entry.name.size() - 4, 4, ".rar") != 0)
                continue;
            const auto copy = dir.file("tmp/" + entry.name, entry.bytes);
            QProcess rar;
            rar.start("rar", {"lb", QString::fromStdString(copy.string())});
            if (!rar.waitForFinished(60000))
                return {};
            return QString::fromLocal8Bit(rar.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
        }
        return {};
    }

    // The one-copy sockets in a folder.
    static std::vector<fs::path> socketsIn(const fs::path& folder)
    {
        std::vector<fs::path> found;
        for (const auto& e : fs::directory_iterator(folder))
            if (e.is_socket())
                found.push_back(e.path());
        return found;
    }

    // Waits while the process runs until the condition holds, looking every
    // `everyMs`; false when it never did.
    static bool waitWhileRunning(QProcess& process, const std::function<bool()>& condition, int everyMs = 50)
    {
        for (int i = 0; i < 60000 / everyMs && !condition(); ++i)
            if (process.waitForFinished(everyMs))
                break;
        return condition();
    }

    // A zip being written is in the folder.
    static bool unfinishedZipIn(const fs::path& folder)
    {
        const std::string suffix = ".partial";
        for (const auto& e : fs::directory_iterator(folder)) {
            const std::string name = e.path().filename().string();
            if (name.size() > suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
                return true;
        }
        return false;
    }

    static std::string anotherCopy(const QProcess& process, const fs::path& folder)
    {
        return "another Zarvo32 (pid " + std::to_string(process.processId()) + ") is using " +
               fs::canonical(folder).string() + "\n";
    }

    static size_t lineCount(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

    // Work folders the runs left on the work drive (the home folder).
    // The names in the program folder. The one-copy socket is not a work
    // file: its ending is its own.
    std::vector<std::string> programFiles() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(program))
            if (!e.is_socket())
                names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::vector<std::string> workFolders() const
    {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir.path() / "home"))
            if (e.path().filename().string().rfind("Zarvo", 0) == 0)
                names.push_back(e.path().filename().string());
        return names;
    }

    // The zip comment on, as a start finds it in the settings file.
    std::string commentOn(const std::string& bytes)
    {
        std::string path = dir.file("comment.txt", bytes).string();
        EXPECT_TRUE(writeLines(program / "Zarvo32.ini", {"Vers=v3.15", "", "", path}));
        return path;
    }

    ZipContents zip(const std::string& name) const
    {
        auto z = ReadZip(dir.path() / "zips" / name);
        EXPECT_TRUE(z.has_value()) << name;
        return z.value_or(ZipContents{});
    }

    static bool unzipTestPasses(const fs::path& zip)
    {
        const std::string cmd = "unzip -tqq '" + zip.string() + "' > /dev/null 2>&1";
        return std::system(cmd.c_str()) == 0;
    }

    // The folder the program is started in; the test's folder when empty.
    fs::path startIn;
    TempDir dir;
    fs::path program;
    std::map<QString, QString> extraEnvironment;
    QStringList unsetEnvironment;
    QStringList options; // arguments before the one a test gives
    Output output = Output::Read;
};

// Block art in code page 437 and colour escapes, as comment files hold.
const std::string kBlockArt =
    "\xDB\xDB\xB2\xB1\xB0 \x1B[1;36mdemo\x1B[0m \xB0\xB1\xB2\xDB\xDB\r\n\xC9\xCD\xCD\xBB\x80\xFF\r\n";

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

// The working copy of the nfo carries the nfo's name: it lives apart from
// the program's files, which no run changes, whatever the nfo is called.
TEST_F(CommandLineRun, AnNfoNamedLikeAProgramFileLeavesEveryProgramFileAsItWas)
{
    const auto programFiles = [this] {
        std::map<std::string, std::string> files;
        for (const auto& e : fs::recursive_directory_iterator(program))
            files[fs::relative(e.path(), program).string()] = e.is_regular_file() ? readBytes(e.path()).value() : "";
        return files;
    };
    for (const char* name : {"ace", "zarvo32.html", "Zarvo32.ini"}) {
        SCOPED_TRACE(name);
        const std::string nfo = std::string("nfo/") + name;
        dir.file(nfo, "The release\r\n");
        const auto before = programFiles();
        ASSERT_TRUE(before.count(name)) << "the program folder holds it";
        const Ended e = run("!" + script(nfo));
        ASSERT_TRUE(e.finished);
        EXPECT_EQ(e.status, 0) << e.errors;
        EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
        const auto z = zip("demo01.zip");
        ASSERT_NE(z.find(name), nullptr);
        EXPECT_EQ(z.find(name)->bytes.rfind("The release\r\n", 0), 0u);
        EXPECT_TRUE(programFiles() == before) << "a program file changed, went or came";
        fs::remove_all(dir.path() / "zips");
        dir.folder("zips");
    }
}

// Before anything is written: an nfo of volume 1's name would take the
// volume's place in its zip.
TEST_F(CommandLineRun, AnNfoNamedLikeAVolumeEndsTheRunBeforeTheArchiver)
{
    const std::string nfo = dir.file("clash/Demo.Part1.rar", "The release\r\n").string();
    const Ended e = run("!" + script("clash/Demo.Part1.rar"), {}, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.errors, "the nfo " + nfo + " has the name of a volume of the set\n");
    EXPECT_TRUE(workFolders().empty());
    EXPECT_TRUE(zips().empty());
    EXPECT_FALSE(inProgram("work"));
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
        {"!" + complete, "nfo"},                      // the same script, its nfo gone
        {"!", "can't be opened"},                     // no path at all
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

// Only an archiver that is not there is not found: one that is there but
// cannot be started says the system's reason.
TEST_F(CommandLineRun, AnArchiverThatCannotStartSaysItsOwnReason)
{
    const std::string job = script();
    ASSERT_TRUE(writeBytes(program / "rar", "\x7f no program of this system"));
    fs::permissions(program / "rar", fs::perms::owner_all);
    const Ended e = run("!" + job, {}, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
    EXPECT_EQ(e.errors.substr(0, e.errors.find_first_of(";\n")), "rar could not be started: Exec format error");
    EXPECT_TRUE(zips().empty());
}

// What the run needs later is looked for before it starts: each ends with
// status 1 and its reason, without a work folder or a zip.
TEST_F(CommandLineRun, ARunThatCouldNotFinishIsRefusedBeforeAnyWorkFolder)
{
    const char* const rarMissing = "rar was not found: install the package \"rar\" (in Debian's non-free section), "
                                   "or start with --archiver=ace\n";
    const struct {
        const char* what;
        std::function<void()> take;
        std::function<std::string()> errors;
    } cases[] = {
        {"nfo", [&] { fs::remove(p("rel.nfo")); }, [&] { return "the nfo \"" + p("rel.nfo") + "\" does not exist\n"; }},
        {"diz", [&] { fs::remove(p("file_id.diz")); },
         [&] { return "the diz \"" + p("file_id.diz") + "\" does not exist\n"; }},
        {"extra file", [&] { writeLines(p("job.rip"), extraJob("True", p("gone.txt"))); },
         [&] { return "the extra \"" + p("gone.txt") + "\" does not exist\n"; }},
        {"extra folder that is a file", [&] { writeLines(p("job.rip"), extraJob("False", p("rel.nfo"))); },
         [&] { return "the extra \"" + p("rel.nfo") + "\" is not a folder\n"; }},
        {"rar", [&] { extraEnvironment["PATH"] = QString::fromStdString(p("no-programs-here")); },
         [&] { return rarMissing; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string job = script();
        dir.file("file_id.diz", "  Demo release              \r\n");
        dir.file("rel.nfo", "The release\r\n");
        extraEnvironment.clear();
        c.take();
        const Ended e = run("!" + job, {}, 30000);
        ASSERT_TRUE(e.finished);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(e.errors, c.errors());
        EXPECT_TRUE(workFolders().empty());
        EXPECT_TRUE(zips().empty());
    }
}

// The stand-in's ace from the program folder, with no rar anywhere.
TEST_F(CommandLineRun, ArchiverAceMakesAnUnattendedReleaseWithoutRar)
{
    extraEnvironment["PATH"] = QString::fromStdString(p("no-programs-here"));
    options = {"--archiver=ace"};
    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(e.errors, "");
    EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
    const auto names = zip("demo01.zip").names();
    EXPECT_EQ(names.at(0).rfind("demo.", 0), 0u);
    EXPECT_EQ(names.at(0).find(".rar"), std::string::npos) << names.at(0);

    options = {"--archiver=zip"};
    const Ended unknown = run("!" + script(), {}, 30000);
    ASSERT_TRUE(unknown.finished);
    EXPECT_EQ(unknown.status, 1);
    EXPECT_EQ(unknown.errors, "unknown archiver \"zip\" in --archiver=zip: use --archiver=rar or --archiver=ace\n");
    EXPECT_TRUE(workFolders().empty());
}

TEST_F(CommandLineRun, APlainPathLoadsTheJobAndRunsNothing)
{
    const Ended e = run(script(), {}, 2000);
    EXPECT_FALSE(e.finished) << "the window stays open for the user: " << e.errors;
    EXPECT_TRUE(zips().empty());
}

// The open copy listens in the user's runtime folder when there is a private
// one, else in its program folder; never in the shared temporary folder.
TEST_F(CommandLineRun, ASecondUnattendedCopyOfTheSameFolderEndsWithStatus3AndTheReason)
{
    const fs::path runtime = dir.folder("run");
    fs::permissions(runtime, fs::perms::owner_all);
    const std::string job = script();
    for (const bool withRuntime : {true, false}) {
        SCOPED_TRACE(withRuntime ? "runtime folder" : "program folder");
        extraEnvironment.clear();
        if (withRuntime)
            extraEnvironment["XDG_RUNTIME_DIR"] = QString::fromStdString(runtime.string());
        QProcess first;
        start(first, "");
        const fs::path socketFolder = withRuntime ? runtime : program;
        ASSERT_TRUE(waitWhileRunning(first, [&] { return socketsIn(socketFolder).size() == 1; }))
            << "the first copy listens";
        EXPECT_TRUE(socketsIn(dir.path() / "tmp").empty());
        dir.file("program/skip.txt", "the first copy's\r\n");

        const Ended second = run("!" + job, {}, 30000);
        EXPECT_TRUE(second.finished);
        EXPECT_EQ(second.status, 3);
        EXPECT_EQ(second.errors, anotherCopy(first, program));
        EXPECT_TRUE(zips().empty());
        EXPECT_TRUE(inProgram("skip.txt"));
        EXPECT_EQ(first.state(), QProcess::Running);
        first.kill();
        first.waitForFinished();
    }
}

// Copy A's archiver waits until the test lets it go, so that B's whole run
// happens while A is in the middle of its own.
TEST_F(CommandLineRun, CopiesFromTwoProgramFoldersRunSideBySide)
{
    const QString rar = QStandardPaths::findExecutable("rar");
    if (rar.isEmpty())
        GTEST_SKIP() << "rar is not installed";
    const fs::path programB = dir.path() / "programB";
    fs::copy(program, programB, fs::copy_options::recursive);
    const fs::path waitingRar =
        dir.file("program/rar", "#!/bin/sh\n: > '" + p("rar-waiting") + "'\nwhile [ ! -e '" + p("rar-go") +
                                    "' ]; do sleep 0.05; done\nexec '" + rar.toStdString() + "' \"$@\"\n");
    fs::permissions(waitingRar, fs::perms::owner_all);
    dir.folder("zipsB");
    const std::string jobA = script("rel.nfo", "src", "zips", "a.rip");
    const std::string jobB = script("rel.nfo", "src", "zipsB", "b.rip");

    QProcess a;
    start(a, "!" + jobA);
    ASSERT_TRUE(waitWhileRunning(a, [&] { return fs::exists(p("rar-waiting")); })) << "copy A reaches its archiver";

    const Ended b = run("!" + jobB, {}, 120000, programB);
    ASSERT_TRUE(b.finished);
    EXPECT_EQ(b.status, 0) << b.errors;
    EXPECT_EQ(b.errors, "");
    EXPECT_EQ(zips("zipsB"), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));

    // A start in A's folder is turned away while A's archiver runs.
    const Ended third = run("!" + jobA, {}, 30000);
    EXPECT_TRUE(third.finished);
    EXPECT_EQ(third.status, 3);
    EXPECT_EQ(third.errors, "another Zarvo32 (pid " + std::to_string(a.processId()) + ") is running a job in " +
                                fs::canonical(program).string() + "\n");

    dir.file("rar-go");
    const Ended endA = finish(a);
    ASSERT_TRUE(endA.finished);
    EXPECT_EQ(endA.status, 0) << endA.errors;
    EXPECT_EQ(endA.errors, "");
    EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
}

// Nobody is there to answer the limit's box: the run ends by itself,
// before the archiver.
TEST_F(CommandLineRun, AnUnattendedRunOverTheVolumeLimitEndsWithStatus1)
{
    // Sparse: 1,200 volumes of 500,000 bytes.
    fs::resize_file(dir.file("big.iso"), 600000000);
    useFakeArchiver(); // found by the checks, never started
    const Ended e = run("!" + script("rel.nfo", "big.iso"), {}, 60000);
    ASSERT_TRUE(e.finished) << "the run must not wait for anyone";
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
    EXPECT_NE(e.errors.find("more than 999 files"), std::string::npos) << e.errors;
    EXPECT_TRUE(workFolders().empty());
    EXPECT_TRUE(zips().empty());
}

// rar packs what a link points to: a link to a large file outside the
// source is measured, and the limit ends the run before the archiver.
TEST_F(CommandLineRun, ALinkToALargeFileOutsideTheSourceCountsTowardsTheVolumeLimit)
{
    fs::resize_file(dir.file("elsewhere/big.iso"), 600000000); // sparse
    fs::create_symlink(dir.path() / "elsewhere/big.iso", dir.path() / "src/big.iso");
    useFakeArchiver(); // found by the checks, never started
    const Ended e = run("!" + script(), {}, 60000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 1);
    EXPECT_NE(e.errors.find("more than 999 files"), std::string::npos) << e.errors;
    EXPECT_TRUE(workFolders().empty()) << "the archiver stage never began";
    EXPECT_TRUE(zips().empty());
}

// A set of more than 99 volumes: rar is given demo.rar and numbers the
// parts itself, so zip k holds demo.partK.rar with three digits, and the
// parts taken out of the zips unpack.
TEST_F(CommandLineRun, RarSetOfMoreThan99VolumesHoldsOnePartInEachZipInOrder)
{
    if (!PosixProcessRunner(program).findProgram("rar"))
        GTEST_SKIP() << "rar is not installed";
    writeNoiseFile(dir.path() / "src/data.bin", 150000000, 21);
    auto lines = jobLines();
    lines[14] = " Size: 3";  // 1.44 MB
    lines[15] = " Solid: 0"; // stored: the test stays quick
    ASSERT_TRUE(writeLines(p("big.rip"), lines));

    const Ended e = run("!" + p("big.rip"), {}, 300000);
    ASSERT_TRUE(e.finished);
    ASSERT_EQ(e.status, 0) << e.errors;
    const auto names = zips();
    ASSERT_EQ(names.size(), 105u);
    const fs::path parts = dir.folder("parts");
    char expected[32];
    for (size_t k = 1; k <= names.size(); ++k) {
        std::snprintf(expected, sizeof expected, "demo%03zu.zip", k);
        ASSERT_EQ(names[k - 1], expected);
        const ZipContents z = zip(names[k - 1]);
        ASSERT_FALSE(z.entries.empty()) << names[k - 1];
        std::snprintf(expected, sizeof expected, "demo.part%03zu.rar", k);
        ASSERT_EQ(z.entries.front().name, expected) << names[k - 1];
        ASSERT_TRUE(writeBytes(parts / expected, z.entries.front().bytes));
    }
    QProcess test;
    test.start("rar", {"t", "-idq", QString::fromStdString((parts / "demo.part001.rar").string())});
    ASSERT_TRUE(test.waitForFinished(120000));
    EXPECT_EQ(test.exitCode(), 0) << test.readAllStandardError().toStdString();
}

// Files saved by a Linux editor: LF lines in the diz and the nfo.
TEST_F(CommandLineRun, LfDizIsNumberedAndTheLfNfoTaggedInEveryZip)
{
    dir.file("file_id.diz", "  Demo release\n  Disk ?\?/?? of the set\n  by nobody\n");
    dir.file("rel.nfo", "The release\nby nobody\n");
    auto lines = jobLines();
    lines[5] = "AutoN: True";
    lines[6] = "Col: 8";
    lines[7] = "Lin: 2";
    ASSERT_TRUE(writeLines(p("lf.rip"), lines));

    const Ended e = run("!" + p("lf.rip"));
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    const auto names = zips();
    ASSERT_EQ(names, (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
    const std::string tag = std::string(28, ' ') + "Packaged with Zarvo32";
    for (size_t k = 0; k < names.size(); ++k) {
        SCOPED_TRACE(names[k]);
        const auto zip = ReadZip(dir.path() / "zips" / names[k]);
        ASSERT_TRUE(zip);
        const ZipEntryInfo* diz = zip->find("file_id.diz");
        const ZipEntryInfo* nfo = zip->find("rel.nfo");
        ASSERT_TRUE(diz && nfo);
        EXPECT_EQ(diz->bytes, "  Demo release\n  Disk 0" + std::to_string(k + 1) + "/03 of the set\n  by nobody\n");
        EXPECT_EQ(nfo->bytes, "The release\nby nobody\n\n" + tag + "\n");
    }
}

// A relative source is taken from the folder of the script:
// "-df" is that folder's sub-folder, never rar's switch that deletes what it
// packs.
TEST_F(CommandLineRun, ARelativeSourceThatLooksLikeASwitchIsPackedAsAFolder)
{
    dir.file("-df/inner.txt", "inside the folder called -df\r\n");
    const std::string relative = "rel.rip";
    scriptWith(1, "Source: -df", relative);
    const auto before = startFolderFiles();

    const Ended e = run("!" + relative);
    ASSERT_TRUE(e.finished);
    ASSERT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(startFolderFiles(), before) << "the start folder is untouched";

    ASSERT_EQ(zips(), (std::vector<std::string>{"demo.zip"})) << "one small folder, one volume";
    const QStringList names = volumeNames(dir.path() / "zips" / "demo.zip");
    // The release holds the source under its own name.
    EXPECT_TRUE(names.contains("-df/inner.txt")) << names.join(' ').toStdString();
    for (const QString& name : names)
        EXPECT_TRUE(name == "-df" || name.startsWith("-df/")) << "only the source is packed: " << name.toStdString();
}

// A job folder whose script the program wrote with relative paths still
// works once moved: run from where it is now, from another start folder
// (a file manager's), it makes its release there.
TEST_F(CommandLineRun, AMovedJobFolderOfRelativePathsIsRunFromWhereItIs)
{
    FixedClock clock(1998, 9, 5);
    ASSERT_TRUE(WriteScript(RelativeJobIn(dir, "jobA"), dir.path() / "jobA/job.rip", clock));
    fs::create_directory(dir.path() / "moved");
    fs::rename(dir.path() / "jobA", dir.path() / "moved/jobB");
    startIn = dir.path() / "moved";

    const Ended e = run("!jobB/job.rip");
    ASSERT_TRUE(e.finished);
    ASSERT_EQ(e.status, 0) << e.errors;
    ASSERT_EQ(zips("moved/jobB/zips"), (std::vector<std::string>{"demo.zip"}));
    const fs::path release = startIn / "jobB/zips/demo.zip";
    const auto zip = ReadZip(release);
    ASSERT_TRUE(zip);
    for (const char* name : {"file_id.diz", "rel.nfo", "extra.txt"})
        EXPECT_NE(zip->find(name), nullptr) << name;
    const QStringList names = volumeNames(release);
    EXPECT_TRUE(names.contains("src/a.bin")) << names.join(' ').toStdString();
    EXPECT_FALSE(names.contains("src/skip.me")) << "the skip entry is taken from the new place too";
    EXPECT_FALSE(inProgram("skip.txt")) << "the run's own files are gone";
}

TEST_F(CommandLineRun, ANameThatIsAPathIsRefusedBeforeAnythingIsWritten)
{
    const struct {
        std::string line;
        const char* why;
    } cases[] = {
        {" name:../up", "not a plain file name"},
        {" name:a/b", "not a plain file name"},
        {" name:..", "not a plain file name"},
        {std::string(" name:de\0mo", 11), "NUL"},
    };
    const auto before = startFolderFiles();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        const std::string path = scriptWith(13, c.line, "name.rip");
        const Ended e = run("!" + path, {}, 30000);
        ASSERT_TRUE(e.finished);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
        EXPECT_NE(e.errors.find(c.why), std::string::npos) << e.errors;
        EXPECT_TRUE(zips().empty());
        EXPECT_TRUE(workFolders().empty());
        EXPECT_FALSE(inProgram("skip.txt"));
        auto now = startFolderFiles();
        now.erase("name.rip");
        EXPECT_EQ(now, before);
    }
}

// A device never ends and a pipe never gives its end: neither is read.
TEST_F(CommandLineRun, ADeviceOrAPipeAsTheScriptEndsAtOnce)
{
    const std::string pipe = p("pipe.rip");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const std::string& path : {std::string("/dev/zero"), pipe}) {
        SCOPED_TRACE(path);
        const Ended e = run("!" + path, {}, 30000);
        ASSERT_TRUE(e.finished) << "the program must end by itself";
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
        EXPECT_NE(e.errors.find("not a regular file"), std::string::npos) << e.errors;
        EXPECT_TRUE(workFolders().empty());
    }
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
        {"5:2",
         {"demo.part1.rar", "demo.part2.rar"},
         "rar ended with status 5: Write error in the file " + (work / "demo.part3.rar").string() +
             "; 2 volumes remain in " + work.string() + "\n"},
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
        EXPECT_TRUE(socketsIn(program).empty()) << "the one-copy socket is left";
        if (c.left.empty())
            EXPECT_FALSE(fs::exists(work)) << "an empty work folder is removed";
        else
            EXPECT_EQ(VolumesIn(work), c.left);
        fs::remove_all(work);
    }
}

// A source file appended to while the archiver reads the source: the run
// fails with status 2 and its reason, and the volumes stay without zips.
TEST_F(CommandLineRun, ASourceChangedWhileItIsArchivedFailsTheRun)
{
    useFakeArchiver();
    const fs::path hold = dir.file("hold");
    extraEnvironment["FAKE_ARCHIVER_HOLD_FILE"] = QString::fromStdString(hold.string());
    QProcess process;
    start(process, "!" + script());
    ASSERT_TRUE(archiverWriting(process, 1)) << "the archiver did not get going";
    std::ofstream(p("src/docs/readme.txt"), std::ios::app) << "read me too\r\n";
    fs::remove(hold);

    const Ended e = finish(process, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 2) << e.errors;
    EXPECT_TRUE(e.errors.starts_with("the source changed while it was archived: " + p("src/docs/readme.txt")))
        << e.errors;
    EXPECT_TRUE(zips().empty());
    EXPECT_FALSE(FileNamesIn(dir.path() / "home/Zarvo001").empty()) << "the volumes stay";
}

// What a run writes for itself is the user's only while it goes on: the
// work folder 0700, the archiver's output, the skip file and the size
// report 0600. A run that fails leaves nothing in the program folder but
// what was there, the settings file among it, and its volumes in their
// private folder.
TEST_F(CommandLineRun, WorkFilesArePrivateAndAFailedRunLeavesOnlyItsVolumes)
{
    useFakeArchiver();
    const fs::path hold = dir.file("hold");
    extraEnvironment["FAKE_ARCHIVER_HOLD_FILE"] = QString::fromStdString(hold.string());
    extraEnvironment["FAKE_ARCHIVER_FAIL"] = "5:2";
    auto lines = jobLines();
    lines.insert(lines.begin() + 3, p("src/docs/readme.txt"));
    ASSERT_TRUE(writeLines(p("skip.rip"), lines));
    const auto before = programFiles();

    QProcess process;
    start(process, "!" + p("skip.rip"));
    ASSERT_TRUE(archiverWriting(process, 1)) << "the archiver did not get going";
    const fs::path work = dir.path() / "home/Zarvo001";
    EXPECT_EQ(FileMode(work), 0700u);
    for (const char* file : {"archiver.txt", "archiver-errors.txt", "skip.txt", "size.txt"})
        EXPECT_EQ(FileMode(program / file), 0600u) << file;
    fs::remove(hold);

    const Ended e = finish(process, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 2) << e.errors;
    EXPECT_EQ(programFiles(), before);
    EXPECT_TRUE(inProgram("Zarvo32.ini"));
    EXPECT_EQ(VolumesIn(work), (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar"}));
    EXPECT_EQ(FileMode(work), 0700u);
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
    EXPECT_EQ(e.errors, "rar ended with status 5: Write error in the file " + (work / "demo.part3.rar").string() +
                            "; 2 volumes remain in " + work.string() + "\n");
    EXPECT_EQ(e.output, "");
    EXPECT_TRUE(zips().empty());
    EXPECT_EQ(VolumesIn(work), (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar"}));
    for (const char* volume : {"demo.part1.rar", "demo.part2.rar"})
        EXPECT_EQ(fs::file_size(work / volume), 500000u) << volume;
}

namespace {

enum class SignalStage { Start, Archiver, Zips, LastZipNamed, CleanUp };

struct SignalCase {
    int sig;
    const char* name;
    SignalStage stage;
    bool attended;
};

// How a signalled run ended, and what it left.
struct SignalledEnd {
    int status;
    std::string errors;
    std::vector<std::string> made; // the zips in the zip folder
    bool archiverEnded;
};

// What a run signalled at the case's stage must have left.
void expectSignalledEnd(const SignalCase& c, const SignalledEnd& end, const fs::path& work, size_t setVolumes)
{
    using Stage = SignalStage;
    switch (c.stage) {
    case Stage::Start:
        if (c.attended) {
            EXPECT_EQ(end.status, 0) << "the window closed as with Exit";
        } else {
            EXPECT_EQ(end.status, 2);
            EXPECT_EQ(end.errors, std::string("the run was aborted by ") + c.name + " before it began\n");
        }
        EXPECT_FALSE(fs::exists(work)) << "no run began";
        EXPECT_TRUE(end.made.empty());
        break;
    case Stage::Archiver:
    case Stage::Zips: {
        EXPECT_EQ(end.status, 2);
        const auto left = VolumesIn(work);
        // Once the archiver has ended well the folder holds the record
        // of the set, and the line says how to finish it.
        const bool recorded = HoldsReleaseRecord(work);
        EXPECT_EQ(recorded, c.stage == Stage::Zips);
        ASSERT_FALSE(left.empty()) << "the volumes not zipped stay";
        EXPECT_EQ(end.errors, std::string("the run was aborted by ") + c.name + "; " + std::to_string(left.size()) +
                                  (left.size() == 1 ? " volume remains in " : " volumes remain in ") + work.string() +
                                  (recorded ? " (zarvo32 --finish " + work.string() + " finishes the release)" : "") +
                                  "\n");
        if (c.stage == Stage::Archiver) {
            EXPECT_TRUE(end.archiverEnded);
            EXPECT_TRUE(end.made.empty());
            for (const auto& volume : left)
                EXPECT_EQ(fs::file_size(work / volume), 500000u) << volume << " is half-written";
        } else {
            EXPECT_EQ(end.made.size() + left.size(), setVolumes) << "each volume is in its zip or in the work folder";
        }
        break;
    }
    case Stage::LastZipNamed:
    case Stage::CleanUp:
        EXPECT_EQ(end.status, 0) << end.errors;
        EXPECT_EQ(end.errors, "");
        EXPECT_EQ(end.made.size(), setVolumes);
        EXPECT_FALSE(fs::exists(work)) << "every volume went with its zip";
        break;
    }
}

} // namespace

// SIGTERM (a cron timeout), SIGINT (Ctrl-C) and SIGHUP (a closed terminal)
// at any step, from the program's start to its end. While the archiver
// writes or while the zips are written: the archiver is stopped, what was
// finished stays (volumes in the work folder, whole zips in the zip folder),
// nothing half-written is left, and the run ends with status 2 and one line
// that says where the volumes are. While the program starts: nothing is
// made; unattended it ends with status 2, a window closes as with Exit.
// Once the last zip is named the release stands: status 0. Whichever way
// it ends, the one-copy socket and the work files are gone.
TEST_F(CommandLineRun, ASignalAtAnyStepEndsInOrderAndNeverCostsTheRelease)
{
    useFakeArchiver();
    // Twenty volumes, each zip with an extra of 6 MB of text to deflate:
    // the zip stage lasts long enough to be caught in.
    dir.file("src/more.bin", pseudoRandom(8500000));
    const size_t setVolumes = 20;
    std::string words = pseudoRandom(6000000);
    for (auto& c : words)
        c = static_cast<unsigned char>(c) % 8 == 0 ? ' ' : static_cast<char>('a' + static_cast<unsigned char>(c) % 7);
    dir.file("extra.txt", words);
    const std::string job = p("job.rip");
    ASSERT_TRUE(writeLines(job, extraJob("True", p("extra.txt"))));
    const fs::path work = dir.path() / "home/Zarvo001";
    const fs::path zipFolder = dir.path() / "zips";
    // Qt reads its logging rules while the application object is made: from
    // a fifo, that holds the program in its start for as long as the test
    // keeps the fifo's other end.
    const fs::path startFifo = dir.path() / "tmp/logging-rules";
    ASSERT_EQ(::mkfifo(startFifo.c_str(), 0600), 0);
    const fs::path mark = dir.path() / "tmp/paused";
    const fs::path hold = dir.path() / "tmp/hold";
    const auto programBefore = programFiles();

    using Stage = SignalStage;
    const SignalCase cases[] = {
        {SIGTERM, "SIGTERM", Stage::Start, false},        {SIGHUP, "SIGHUP", Stage::Start, false},
        {SIGINT, "SIGINT", Stage::Start, true},           {SIGTERM, "SIGTERM", Stage::Archiver, false},
        {SIGINT, "SIGINT", Stage::Archiver, false},       {SIGHUP, "SIGHUP", Stage::Archiver, false},
        {SIGTERM, "SIGTERM", Stage::Zips, false},         {SIGHUP, "SIGHUP", Stage::Zips, false},
        {SIGTERM, "SIGTERM", Stage::LastZipNamed, false}, {SIGHUP, "SIGHUP", Stage::LastZipNamed, false},
        {SIGTERM, "SIGTERM", Stage::CleanUp, false},
    };
    const auto pausedAt = [&](const char* call, const char* suffix) {
        // A step of the program's own, held by the preloaded shim.
        extraEnvironment["LD_PRELOAD"] = QString::fromStdString(ZARVO_TEST_DOUBLES_DIR "/pause_shim.so");
        extraEnvironment["ASAN_OPTIONS"] = qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0";
        extraEnvironment["PAUSE_SHIM_CALL"] = call;
        extraEnvironment["PAUSE_SHIM_SUFFIX"] = suffix;
        extraEnvironment["PAUSE_SHIM_MARK"] = QString::fromStdString(mark.string());
        extraEnvironment["PAUSE_SHIM_HOLD"] = QString::fromStdString(hold.string());
        dir.file("tmp/hold", "");
    };
    const char* const stageNames[] = {"the start", "the archiver", "the zips", "the last zip's name", "the clean-up"};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " in " + stageNames[static_cast<int>(c.stage)] +
                     (c.attended ? ", attended" : ""));
        fs::remove(p("archiver.pid"));
        fs::remove(mark);
        for (const char* name : {"LD_PRELOAD", "ASAN_OPTIONS", "PAUSE_SHIM_SUFFIX", "QT_LOGGING_CONF"})
            extraEnvironment.erase(name);
        extraEnvironment["FAKE_ARCHIVER_PAUSE_MS"] = c.stage == Stage::Archiver ? "1000" : "0";
        if (c.stage == Stage::Start)
            extraEnvironment["QT_LOGGING_CONF"] = QString::fromStdString(startFifo.string());
        if (c.stage == Stage::LastZipNamed)
            pausedAt("rename", "demo20.zip");
        if (c.stage == Stage::CleanUp)
            pausedAt("unlink", ".socket");

        QProcess process;
        start(process, (c.attended ? "" : "!") + job);
        std::optional<pid_t> archiver;
        int startFifoEnd = -1;
        switch (c.stage) {
        case Stage::Start:
            ASSERT_TRUE(waitWhileRunning(process, [&] {
                if (startFifoEnd < 0)
                    startFifoEnd = ::open(startFifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                return startFifoEnd >= 0;
            })) << "the program did not read its logging rules";
            break;
        case Stage::Archiver:
            archiver = archiverWriting(process, 2);
            ASSERT_TRUE(archiver) << "the archiver did not get going";
            break;
        case Stage::Zips:
            ASSERT_TRUE(waitWhileRunning(
                process, [&] { return unfinishedZipIn(zipFolder); }, 1))
                << "no zip was begun";
            break;
        case Stage::LastZipNamed:
        case Stage::CleanUp:
            ASSERT_TRUE(waitWhileRunning(process, [&] { return fs::exists(mark); })) << "the step was not reached";
            break;
        }
        ::kill(static_cast<pid_t>(process.processId()), c.sig);
        if (startFifoEnd >= 0)
            ::close(startFifoEnd); // the rules read are empty; the start goes on
        fs::remove(hold);
        const Ended e = finish(process, 30000);
        ASSERT_TRUE(e.finished);
        EXPECT_EQ(e.output, "");
        EXPECT_FALSE(unfinishedZipIn(zipFolder));
        EXPECT_TRUE(socketsIn(program).empty()) << "the one-copy socket is left";
        EXPECT_EQ(programFiles(), programBefore) << "a work file is left";
        const auto made = zips();
        for (const auto& name : made)
            EXPECT_TRUE(ReadZip(zipFolder / name)) << name;
        expectSignalledEnd(c, {e.status, e.errors, made, archiver && hasEnded(*archiver)}, work, setVolumes);
        fs::remove_all(work);
        for (const auto& name : zips())
            fs::remove(zipFolder / name);
    }
}

// Started with SIGHUP ignored (nohup), the program leaves it so: a closed
// terminal does not stop the run.
TEST_F(CommandLineRun, ASignalIgnoredAtTheStartStaysIgnored)
{
    useFakeArchiver();
    const std::string job = script();
    const fs::path hold = dir.file("tmp/hold", "");
    extraEnvironment["FAKE_ARCHIVER_HOLD_FILE"] = QString::fromStdString(hold.string());
    QProcess process;
    // The child takes the disposition over, as from nohup.
    const auto before = ::signal(SIGHUP, SIG_IGN);
    start(process, "!" + job);
    ::signal(SIGHUP, before);
    ASSERT_TRUE(archiverWriting(process, 1)) << "the archiver did not get going";
    ::kill(static_cast<pid_t>(process.processId()), SIGHUP);
    fs::remove(hold);
    const Ended e = finish(process, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
}

// Killed outright while zips are begun and the archiver still writes: no
// `.zip` that is not whole; the next run removes the unfinished ones and
// makes the release.
TEST_F(CommandLineRun, AKillWhileZipsAreBegunLeavesNoZipThatIsNotWhole)
{
    useFakeArchiver();
    dir.file("src/more.bin", pseudoRandom(1500000)); // six volumes
    const std::string job = script();
    extraEnvironment["FAKE_ARCHIVER_PAUSE_MS"] = "1000";
    QProcess process;
    start(process, "!" + job);
    const auto archiver = archiverWriting(process, 1);
    ASSERT_TRUE(archiver) << "the archiver did not get going";
    ASSERT_TRUE(waitWhileRunning(
        process, [&] { return unfinishedZipIn(dir.path() / "zips"); }, 1))
        << "no zip was begun";
    EXPECT_FALSE(hasEnded(*archiver)) << "the zip was begun while the archiver wrote";
    process.kill();
    process.waitForFinished();
    for (int i = 0; i < 300 && !hasEnded(*archiver); ++i)
        ::usleep(100000);
    for (const auto& name : zips()) {
        if (name.ends_with(".zip")) {
            EXPECT_TRUE(ReadZip(dir.path() / "zips" / name)) << name << " is not whole";
        }
    }

    extraEnvironment["FAKE_ARCHIVER_PAUSE_MS"] = "0";
    const Ended e = run("!" + job, {}, 60000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_FALSE(unfinishedZipIn(dir.path() / "zips"));
    for (const auto& name : zips())
        EXPECT_TRUE(ReadZip(dir.path() / "zips" / name)) << name;
}

namespace {

// A release that ace makes in a zip stage long enough to be stopped in:
// six volumes, each zip with an extra of 6 MB of text to deflate.
class StoppedInTheZips : public CommandLineRun {
protected:
    void SetUp() override
    {
        CommandLineRun::SetUp();
        if (IsSkipped())
            return;
        options = {"--archiver=ace"};
        dir.file("src/more.bin", pseudoRandom(1500000));
        std::string words = pseudoRandom(6000000);
        for (auto& c : words)
            c = static_cast<unsigned char>(c) % 8 == 0 ? ' '
                                                       : static_cast<char>('a' + static_cast<unsigned char>(c) % 7);
        dir.file("extra.txt", words);
        job = p("job.rip");
        ASSERT_TRUE(writeLines(job, extraJob("True", p("extra.txt"))));
    }

    // A zip as its reader finds it; the volume's bytes (its first entry)
    // are left out where two runs of the archiver differ in them (the
    // archive's time).
    struct ZipShape {
        std::string name;
        std::vector<std::string> entries; // name, mode and, but for the volume, bytes
        std::string comment;

        bool operator==(const ZipShape&) const = default;
    };

    std::vector<ZipShape> release() const
    {
        std::vector<ZipShape> shapes;
        for (const auto& name : zips()) {
            const ZipContents contents = zip(name);
            ZipShape shape{name, {}, contents.comment};
            for (size_t i = 0; i < contents.entries.size(); ++i) {
                const ZipEntryInfo& entry = contents.entries[i];
                shape.entries.push_back(entry.name + " " + std::to_string(entry.mode) +
                                        (i == 0 ? std::string() : " " + entry.bytes));
            }
            shapes.push_back(std::move(shape));
        }
        return shapes;
    }

    // The bytes of every volume left and of every zip the record names, as
    // they were before the finish.
    std::map<std::string, std::string> leftAsItWas() const
    {
        std::map<std::string, std::string> files;
        for (const auto& name : volumesLeft())
            files[name] = readBytes(work / name).value_or("");
        const ReleaseRecordRead read = ReadReleaseRecord(work);
        EXPECT_TRUE(read.record) << read.reason;
        for (const RecordedZip& named : read.record ? read.record->named : std::vector<RecordedZip>{}) {
            const auto bytes = readBytes(named.path);
            EXPECT_TRUE(bytes) << named.path << " is named in the record and gone";
            files[fs::path(named.path).filename().string()] = bytes.value_or("");
        }
        return files;
    }

    std::vector<std::string> volumesLeft() const { return VolumesIn(work); }

    // The finished release: the zips of the uninterrupted run, each volume
    // left in the zip that the run would have put it in, the zips the
    // record names untouched, the work folder gone.
    void expectFinishedAs(const std::vector<ZipShape>& whole, const std::map<std::string, std::string>& before)
    {
        options = {"--finish", QString::fromStdString(work.string())};
        const Ended e = run("");
        ASSERT_TRUE(e.finished);
        EXPECT_EQ(e.status, 0) << e.errors;
        EXPECT_EQ(e.errors, "");
        EXPECT_EQ(e.output, "");
        EXPECT_EQ(release(), whole);
        EXPECT_FALSE(unfinishedZipIn(dir.path() / "zips"));
        EXPECT_FALSE(fs::exists(work));
        for (const auto& [name, bytes] : before) {
            if (name.ends_with(".zip")) {
                EXPECT_EQ(readBytes(dir.path() / "zips" / name), bytes) << name << " was made again";
                continue;
            }
            bool inItsZip = false;
            for (const auto& zipName : zips())
                if (const auto z = ReadZip(dir.path() / "zips" / zipName); z && !z->entries.empty())
                    inItsZip = inItsZip || (z->entries[0].name == name && z->entries[0].bytes == bytes);
            EXPECT_TRUE(inItsZip) << name << " is not in a zip as it was left";
        }
    }

    // The uninterrupted run's release, then an empty zip folder.
    std::vector<ZipShape> wholeRelease()
    {
        const Ended e = run("!" + job);
        EXPECT_TRUE(e.finished);
        EXPECT_EQ(e.status, 0) << e.errors;
        auto whole = release();
        EXPECT_EQ(whole.size(), 6u);
        for (const auto& name : zips())
            fs::remove(dir.path() / "zips" / name);
        return whole;
    }

    // The next run waits at one of its steps until the test lets it go.
    void pauseAfter(const char* call, const char* suffix)
    {
        extraEnvironment["LD_PRELOAD"] = QString::fromStdString(ZARVO_TEST_DOUBLES_DIR "/pause_shim.so");
        extraEnvironment["ASAN_OPTIONS"] = qEnvironmentVariable("ASAN_OPTIONS") + ":verify_asan_link_order=0";
        extraEnvironment["PAUSE_SHIM_CALL"] = call;
        extraEnvironment["PAUSE_SHIM_SUFFIX"] = suffix;
        extraEnvironment["PAUSE_SHIM_MARK"] = QString::fromStdString(mark.string());
        extraEnvironment["PAUSE_SHIM_HOLD"] = QString::fromStdString(hold.string());
        dir.file("tmp/hold", "");
    }

    void letGo()
    {
        fs::remove(hold);
        for (const char* name : {"LD_PRELOAD", "ASAN_OPTIONS", "PAUSE_SHIM_CALL", "PAUSE_SHIM_SUFFIX"})
            extraEnvironment.erase(name);
    }

    std::string job;
    const fs::path work = dir.path() / "home/Zarvo001";
    const fs::path mark = dir.path() / "tmp/paused";
    const fs::path hold = dir.path() / "tmp/hold";
};

} // namespace

// SIGTERM once the record is written: the run ends with the line that says
// how to finish it, and --finish makes the release the run would have.
TEST_F(StoppedInTheZips, ASigtermThenFinishMakesTheReleaseOfAWholeRun)
{
    const auto whole = wholeRelease();
    pauseAfter("rename", ".zarvo32-release");
    QProcess process;
    start(process, "!" + job);
    ASSERT_TRUE(waitWhileRunning(process, [&] { return fs::exists(mark); })) << "no record was written";
    ::kill(static_cast<pid_t>(process.processId()), SIGTERM);
    letGo();
    const Ended stopped = finish(process, 60000);
    ASSERT_TRUE(stopped.finished);
    EXPECT_EQ(stopped.status, 2);
    const auto left = volumesLeft();
    ASSERT_FALSE(left.empty()) << "the run stopped after its last zip";
    EXPECT_EQ(stopped.errors, "the run was aborted by SIGTERM; " + std::to_string(left.size()) +
                                  (left.size() == 1 ? " volume remains in " : " volumes remain in ") + work.string() +
                                  " (zarvo32 --finish " + work.string() + " finishes the release)\n");
    expectFinishedAs(whole, leftAsItWas());
}

// Killed while its zips are being named: the unfinished zips stay as
// .partial files beside the named one and every volume is still there;
// --finish removes them and makes the release the run would have.
TEST_F(StoppedInTheZips, ASigkillWhileTheZipsAreNamedThenFinishMakesTheReleaseOfAWholeRun)
{
    const auto whole = wholeRelease();
    pauseAfter("rename", "demo01.zip");
    QProcess process;
    start(process, "!" + job);
    ASSERT_TRUE(waitWhileRunning(process, [&] { return fs::exists(mark); })) << "no zip was named";
    process.kill();
    process.waitForFinished();
    letGo();
    EXPECT_TRUE(unfinishedZipIn(dir.path() / "zips")) << "the zips named after it wait as .partial files";
    EXPECT_EQ(volumesLeft().size(), 6u) << "no volume goes before its batch is named";
    expectFinishedAs(whole, leftAsItWas());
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

TEST_F(CommandLineRun, TheCommentReachesEveryZipByteForByte)
{
    commentOn(kBlockArt);
    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    ASSERT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
    for (const auto& name : zips()) {
        const auto z = zip(name);
        EXPECT_EQ(z.comment, kBlockArt) << name;
        EXPECT_EQ(z.names().size(), 3u) << name << ": volume, diz and nfo";
        EXPECT_TRUE(unzipTestPasses(dir.path() / "zips" / name)) << name;
    }
}

// The checksum file item on, as a start finds it in the settings file: a
// dated run leaves the set's checksum file, which cksfv checks the zips by.
TEST_F(CommandLineRun, TheChecksumFileOfADatedReleasePassesCksfv)
{
    if (std::system("command -v cksfv > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "cksfv is not installed";
    ASSERT_TRUE(writeLines(program / "Zarvo32.ini", {"Vers=v3.15", "", "", "", "Sfv=True"}));
    const std::string settings = readBytes(program / "Zarvo32.ini").value();
    const Ended e = run("$" + script(), "1998-09-05");
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(e.errors, "");
    ASSERT_EQ(zips(),
              (std::vector<std::string>{"demo09598.sfv", "demo0959801.zip", "demo0959802.zip", "demo0959803.zip"}));
    const std::string sfv = readBytes(p("zips/demo09598.sfv")).value_or("");
    EXPECT_TRUE(sfv.starts_with("; Zarvo32 v3.15 1998-09-05\r\ndemo0959801.zip ")) << sfv;
    EXPECT_EQ(lineCount(sfv), 4u);
    const std::string check = "cd '" + p("zips") + "' && cksfv -q -f demo09598.sfv > /dev/null 2>&1";
    EXPECT_EQ(std::system(check.c_str()), 0) << sfv;
    EXPECT_EQ(readBytes(program / "Zarvo32.ini"), settings) << "a run leaves the settings file alone";
}

TEST_F(CommandLineRun, AZipFolderWithRoomForOneZipKeepsZipOneWholeAndTheOtherVolumes)
{
    // The volumes are 500,000 bytes: one zip fits, a second does not.
    const SmallDrive small(dir.path() / "zips", 800000);
    if (!small.mounted())
        GTEST_SKIP() << small.why();
    commentOn(kBlockArt);

    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
    EXPECT_NE(e.errors.find("cannot add demo.part2.rar to demo02.zip: No space left on device"), std::string::npos)
        << e.errors;
    EXPECT_TRUE(e.errors.ends_with("; 2 volumes remain in " + p("home/Zarvo001") + " (zarvo32 --finish " +
                                   p("home/Zarvo001") + " finishes the release)\n"))
        << e.errors;

    ASSERT_EQ(zips(), std::vector<std::string>{"demo01.zip"}) << "nothing else in the zip folder";
    const auto z = zip("demo01.zip");
    EXPECT_EQ(z.names(), (std::vector<std::string>{"demo.part1.rar", "file_id.diz", "rel.nfo"}));
    EXPECT_EQ(z.comment, kBlockArt);
    EXPECT_TRUE(unzipTestPasses(dir.path() / "zips" / "demo01.zip"));

    ASSERT_EQ(workFolders(), std::vector<std::string>{"Zarvo001"});
    std::vector<std::string> left;
    for (const auto& v : fs::directory_iterator(dir.path() / "home/Zarvo001"))
        left.push_back(v.path().filename().string());
    std::sort(left.begin(), left.end());
    // The record of the set stays with the volumes it describes.
    EXPECT_EQ(left, (std::vector<std::string>{".zarvo32-release", "demo.part2.rar", "demo.part3.rar"}));
}

// A longer set made earlier (its first zips replaced by this run): the one
// line on standard output names the zips that remain.
TEST_F(CommandLineRun, AnUnattendedRunPrintsTheOlderZipsThatRemain)
{
    const std::string emptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    for (const char* older : {"demo01.zip", "demo02.zip", "demo03.zip", "demo04.zip", "demo05.zip", "demo001.zip"})
        dir.file(std::string("zips/") + older, emptyZip);
    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(e.errors, "");
    EXPECT_EQ(e.output, "Older zips remain in the zip folder: demo04.zip, demo05.zip, demo001.zip\n");
    EXPECT_EQ(zips().size(), 6u);
    EXPECT_EQ(readBytes(p("zips/demo05.zip")), emptyZip) << "left alone";

    // A line that cannot be written fails the answer, not the release. The
    // run's own flush met the error, so its reason is not known any more.
    output = Output::Full;
    const Ended full = run("!" + script());
    ASSERT_TRUE(full.finished);
    EXPECT_EQ(full.status, 1);
    EXPECT_EQ(full.errors, "cannot write to standard output\n");
    EXPECT_EQ(zips().size(), 6u);
}

// In a zip folder others write to (mode 1777), another user's unfinished
// zips, a file or a link, neither stop the run nor are touched by it; a
// zip name held by another user's file ends the next run before the
// archiver, with status 1 and the name.
TEST_F(CommandLineRun, AnotherUsersFilesInASharedZipFolderCannotBlockOrTakeTheRun)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    const uid_t otherUser = 12345;
    const fs::path zipFolder = dir.path() / "zips";
    fs::permissions(zipFolder, fs::perms::all | fs::perms::sticky_bit);
    const auto planted = dir.file("zips/demo01.zip.partial", "theirs");
    ASSERT_EQ(::chown(planted.c_str(), otherUser, otherUser), 0);
    const auto target = dir.file("theirs.txt", "their target");
    fs::create_symlink(target, zipFolder / "demo02.zip.partial");
    ASSERT_EQ(::lchown((zipFolder / "demo02.zip.partial").c_str(), otherUser, otherUser), 0);

    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo01.zip.partial", "demo02.zip", "demo02.zip.partial",
                                                "demo03.zip"}));
    EXPECT_EQ(readBytes(planted), "theirs");
    EXPECT_TRUE(fs::is_symlink(zipFolder / "demo02.zip.partial"));
    EXPECT_EQ(readBytes(target), "their target");

    fs::remove(zipFolder / "demo01.zip");
    ASSERT_EQ(::chown(dir.file("zips/demo01.zip", "their zip").c_str(), otherUser, otherUser), 0);
    const Ended refused = run("!" + script(), {}, 30000);
    ASSERT_TRUE(refused.finished);
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.errors, "the zip folder holds demo01.zip of another user: " + p("zips/demo01.zip") + "\n");
    EXPECT_EQ(refused.output, "") << "the archiver never ran";
    EXPECT_TRUE(workFolders().empty());
    EXPECT_EQ(readBytes(zipFolder / "demo01.zip"), "their zip");
}

// A volume is deleted only once its zip and then the zip folder's entry
// for it are on the disk: the system calls of the real program show, for
// every zip, the fsync of the zip, its rename, the fsync of the folder and
// only then the unlink of its volume.
TEST_F(CommandLineRun, EachVolumeIsDeletedOnlyAfterItsZipAndItsNameReachedTheDisk)
{
    const auto strace = PosixProcessRunner(program).findProgram("strace");
    if (!strace)
        GTEST_SKIP() << "strace is not installed";
    const std::string log = p("tmp/strace.log");
    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    process.start(QString::fromStdString(strace->string()),
                  {"-f", "-qq", "-y", "-o", QString::fromStdString(log), "-e",
                   "trace=fsync,fdatasync,rename,renameat,renameat2,unlink,unlinkat",
                   QString::fromStdString((program / "zarvo32").string()), QString::fromStdString("!" + script())});
    ASSERT_TRUE(process.waitForStarted());
    const Ended e = finish(process);
    ASSERT_TRUE(e.finished);
    ASSERT_EQ(e.status, 0) << e.errors;
    ASSERT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));

    std::vector<std::string> calls;
    const std::string text = readBytes(log).value_or("");
    for (size_t at = 0; at < text.size();) {
        const size_t end = std::min(text.find('\n', at), text.size());
        calls.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    // The index of the first call from `from` on that matches; calls.size() when none.
    const auto first = [&](const std::string& pattern, size_t from = 0) {
        const std::regex call(pattern);
        for (size_t i = from; i < calls.size(); ++i)
            if (std::regex_search(calls[i], call))
                return i;
        return calls.size();
    };
    const auto literal = [](const std::string& path) {
        return std::regex_replace(path, std::regex(R"([.^$|()\[\]{}*+?\\])"), R"(\$&)");
    };
    const std::string zipFolder = literal(p("zips"));
    for (int k = 1; k <= 3; ++k) {
        SCOPED_TRACE("zip " + std::to_string(k));
        const std::string zip = zipFolder + "/demo0" + std::to_string(k) + R"(\.zip)";
        const std::string unfinished = zip + R"(\.[A-Za-z0-9]{6}\.partial)";
        const size_t zipSync = first(R"(^\d+ +fsync\(\d+<)" + unfinished + ">");
        const size_t rename = first("rename.*\"" + unfinished + "\".*\"" + zip + "\"", zipSync);
        const size_t folderSync = first(R"(^\d+ +fsync\(\d+<)" + zipFolder + ">", rename);
        const size_t unlink = first(R"(unlink.*Zarvo001/demo\.part)" + std::to_string(k) + R"(\.rar")");
        ASSERT_LT(zipSync, calls.size()) << text;
        EXPECT_LT(zipSync, rename);
        EXPECT_LT(rename, folderSync);
        EXPECT_LT(folderSync, unlink);
        EXPECT_LT(unlink, calls.size());
    }
}

// A disk whose flushes take 30 ms and a limit of 64 open files, below the
// 100 volumes of the release: the zips begun and those waiting for their
// names hold no descriptor each, so the release completes.
TEST_F(CommandLineRun, AReleaseOfMoreVolumesThanOpenFilesCompletesOnASlowDisk)
{
    useFakeArchiver();
    fs::remove_all(dir.path() / "src");
    dir.file("src/data.bin", pseudoRandom(49900000));
    extraEnvironment["LD_PRELOAD"] =
        QString::fromStdString((fs::path(ZARVO_TEST_DOUBLES_DIR) / "libslow_fsync.so").string());
    extraEnvironment["SLOW_FSYNC_MS"] = "30";
    // A sanitized build takes a library loaded before its runtime.
    const QString sanitizer = QString::fromLocal8Bit(qgetenv("ASAN_OPTIONS"));
    extraEnvironment["ASAN_OPTIONS"] = (sanitizer.isEmpty() ? QString() : sanitizer + ":") + "verify_asan_link_order=0";
    QProcess process;
    process.setChildProcessModifier([] {
        const rlimit few{64, 64};
        ::setrlimit(RLIMIT_NOFILE, &few);
    });
    start(process, "!" + script());
    const Ended e = finish(process, 300000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    const auto names = zips();
    EXPECT_EQ(names.size(), 100u);
    EXPECT_EQ(names.front(), "demo001.zip");
    EXPECT_EQ(names.back(), "demo100.zip");
    EXPECT_TRUE(workFolders().empty());
}

// Found by the run's checks: status 1 and the reason, before the archiver
// has made a work folder or written anything.
class RefusedByTheChecks : public CommandLineRun {
protected:
    void expectRefused(const std::string& why, const std::string& nfo = "rel.nfo")
    {
        const Ended e = run("!" + script(nfo), {}, 30000);
        ASSERT_TRUE(e.finished);
        EXPECT_EQ(e.status, 1);
        EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
        EXPECT_NE(e.errors.find(why), std::string::npos) << e.errors;
        EXPECT_EQ(e.output, "") << "the archiver never ran";
        EXPECT_TRUE(workFolders().empty());
        EXPECT_TRUE(zips().empty());
        EXPECT_FALSE(inProgram("skip.txt"));
        EXPECT_TRUE(socketsIn(program).empty()) << "the one-copy socket is left";
    }
};

TEST_F(RefusedByTheChecks, ACommentTooLargeOrHoldingTheZipEndSignature)
{
    const fs::path comment = program / "temp" / "header.txt";
    fs::create_directories(comment.parent_path());
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {std::string(32001, 'x'), "more than 32000 bytes"},
        {"art\r\n" + std::string("PK\x05\x06", 4) + "\r\n", "zip end signature"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        ASSERT_TRUE(writeBytes(comment, c.bytes));
        ASSERT_TRUE(writeLines(program / "Zarvo32.ini", {"Vers=v3.15", "", "", comment.string()}));
        expectRefused(c.why);
    }
}

// What the archiver or the zips cannot hold is refused by --check as by
// the run, before a volume is written.
TEST_F(RefusedByTheChecks, APathTooLongForRarOrANameWithABackslash)
{
    const struct {
        const char* what;
        std::function<std::string()> make; // gives the nfo
        std::function<std::string()> why;
    } cases[] = {
        {"a file below the source of 4,096 bytes",
         [&] {
             MakeDeepFile(dir.path() / "src/docs", 4096);
             return std::string("rel.nfo");
         },
         [&] {
             return "a path below the source is too long for rar: File name too long (4,096 bytes, at most 4,095): " +
                    p("src");
         }},
        {"an nfo with a backslash in its name",
         [&] {
             dir.file("re\\l.nfo", "The release\r\n");
             return std::string("re\\l.nfo");
         },
         [&] {
             return "the nfo " + p("re\\l.nfo") +
                    " holds a backslash in its name, which unzip programs take as a folder separator";
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string nfo = c.make();
        options = {"--check"};
        const Ended checked = run(script(nfo), {}, 30000);
        EXPECT_EQ(checked.status, 1);
        EXPECT_EQ(checked.errors, c.why() + "\n");
        options = {};
        expectRefused(c.why(), nfo);
        fs::remove_all(dir.path() / "src/docs" / std::string(200, 'd'));
    }
}

// ACE's folder separator is the backslash: a source name holding one is
// refused with ace before the archiver; rar packs it.
TEST_F(RefusedByTheChecks, WithAceASourceNameHoldingABackslash)
{
    const fs::path file = dir.file("src/..\\..\\..\\escaped.txt", "out");
    options = {"--archiver=ace"};
    expectRefused(("the ACE format cannot store " + file.string() + ": its name holds a backslash").c_str());
    options = {"--archiver=rar"};
    const Ended packed = run("!" + script());
    EXPECT_EQ(packed.status, 0) << packed.errors;
    EXPECT_FALSE(zips().empty());
}

// The kernel's own file systems are refused at once, by the run and by
// --check, which once walked /proc until it was killed.
TEST_F(RefusedByTheChecks, ASourceOnAPseudoFileSystem)
{
    auto lines = jobLines();
    lines[1] = "Source: /proc";
    ASSERT_TRUE(writeLines(p("job.rip"), lines));
    const char* why = "the source is on the proc file system, which holds no files to release: /proc";
    const Ended unattended = run("!" + p("job.rip"), {}, 30000);
    ASSERT_TRUE(unattended.finished);
    EXPECT_EQ(unattended.status, 1);
    EXPECT_EQ(unattended.errors, std::string(why) + "\n");
    EXPECT_TRUE(workFolders().empty());
    options = {"--check"};
    const Ended checked = run(p("job.rip"), {}, 30000);
    ASSERT_TRUE(checked.finished);
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.errors, std::string(why) + "\n");
}

TEST_F(RefusedByTheChecks, AZipFolderThatCannotBeWritten)
{
    const fs::path folder = dir.path() / "zips";
    ReadOnlyMount readOnly(folder);
    if (!readOnly.mounted()) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "no read-only file system can be mounted here (" << readOnly.error()
                         << ") and root may write into any folder";
        fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec);
    }
    expectRefused("the zip folder cannot be written");
    if (!readOnly.mounted())
        fs::permissions(folder, fs::perms::owner_all);
}

// Another user could put his own volumes in the work folder's place.
TEST_F(RefusedByTheChecks, AWorkDriveOthersCanWriteToWithoutTheStickyBit)
{
    fs::permissions(dir.path() / "home", fs::perms::all);
    expectRefused(("the work drive can be written by other users and has no sticky bit: " + p("home")).c_str());

    options = {"--check"};
    const Ended checked = run(script(), {}, 30000);
    ASSERT_TRUE(checked.finished);
    EXPECT_EQ(checked.status, 1);
    EXPECT_EQ(checked.errors,
              "the work drive can be written by other users and has no sticky bit: " + p("home") + "\n");
}

// Each zip is looked at once more at its final name before its volume
// goes, so the run goes on; the user is told once.
TEST_F(CommandLineRun, AZipFolderOthersCanWriteToWithoutTheStickyBitGivesOneWarningLine)
{
    fs::permissions(dir.path() / "zips", fs::perms::all);
    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(e.errors,
              "warning: the zip folder can be written by other users and has no sticky bit: " + p("zips") + "\n");
    EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
}

namespace {

// An unattended run with its standard error on a terminal, beside the same
// run with it in a file.
class UnattendedOnATerminal : public CommandLineRun {
protected:
    void SetUp() override
    {
        CommandLineRun::SetUp();
        if (IsSkipped())
            return;
        if (!terminal.opened())
            GTEST_SKIP() << terminal.why();
        useFakeArchiver();
    }

    struct Written {
        bool finished = false;
        int status = -1;
        std::string bytes; // as they arrived on standard error
    };

    Written runWithErrorsIn(const std::string& errorFile, const std::string& argument)
    {
        QProcess process;
        process.setStandardErrorFile(QString::fromStdString(errorFile));
        start(process, argument);
        const Ended e = finish(process);
        return {e.finished, e.status, {}};
    }

    Written onTerminal(const std::string& argument)
    {
        Written w = runWithErrorsIn(terminal.path(), argument);
        w.bytes = terminal.written();
        return w;
    }

    Written inAFile(const std::string& argument)
    {
        const std::string file = p("tmp/errors.txt");
        Written w = runWithErrorsIn(file, argument);
        w.bytes = readBytes(file).value_or("");
        return w;
    }

    // What the terminal got, piece by piece: "draw:TEXT" for the progress
    // line drawn, "erase" for it taken off, "line:TEXT\n" for a line of its own.
    static std::vector<std::string> pieces(const std::string& bytes)
    {
        const std::string erase = "\r\x1b[K", endOfDraw = "\x1b[K";
        std::vector<std::string> found;
        for (size_t i = 0; i < bytes.size();) {
            if (bytes.compare(i, erase.size(), erase) == 0) {
                found.emplace_back("erase");
                i += erase.size();
            } else if (bytes[i] == '\r') {
                const size_t end = std::min(bytes.find(endOfDraw, i), bytes.size());
                found.push_back("draw:" + bytes.substr(i + 1, end - i - 1));
                i = std::min(end + endOfDraw.size(), bytes.size());
            } else {
                const size_t end = std::min(bytes.find('\n', i), bytes.size() - 1) + 1;
                found.push_back("line:" + bytes.substr(i, end - i));
                i = end;
            }
        }
        return found;
    }

    static void expectProgressDrawn(const std::vector<std::string>& found)
    {
        const std::regex progress("draw:zarvo32: (no volume yet|volume [0-9]+( of ~[0-9]+)?), [0-9]+ zips? named, "
                                  "[0-9]+:[0-9]{2}");
        size_t draws = 0;
        for (const std::string& piece : found) {
            if (!piece.starts_with("draw:"))
                continue;
            ++draws;
            EXPECT_TRUE(std::regex_match(piece, progress)) << piece;
        }
        EXPECT_GE(draws, 1u) << "no progress line";
    }

    PseudoTerminal terminal{80};
};

std::string joined(const std::vector<std::string>& pieces)
{
    std::string all;
    for (const std::string& piece : pieces)
        all += "[" + piece + "]";
    return all;
}

} // namespace

// The run that completes says nothing on standard error: on a terminal
// its progress line is taken off at the end, in a file nothing is written.
TEST_F(UnattendedOnATerminal, ACompleteRunShowsItsProgressAndLeavesTheTerminalAsItWas)
{
    const std::string job = script();
    const Written tty = onTerminal("!" + job);
    ASSERT_TRUE(tty.finished);
    EXPECT_EQ(tty.status, 0);
    const auto found = pieces(tty.bytes);
    expectProgressDrawn(found);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found.back(), "erase") << joined(found);
    for (const std::string& piece : found)
        EXPECT_FALSE(piece.starts_with("line:")) << joined(found);
    EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));

    fs::remove_all(dir.path() / "zips");
    dir.folder("zips");
    const Written file = inAFile("!" + job);
    ASSERT_TRUE(file.finished);
    EXPECT_EQ(file.status, 0);
    EXPECT_EQ(file.bytes, "") << "no progress where standard error is no terminal";
}

// The reason a run failed stands alone on its line, byte for byte as in a
// file, after the progress line is taken off.
TEST_F(UnattendedOnATerminal, TheLastLineStandsAloneAsInAFile)
{
    extraEnvironment["FAKE_ARCHIVER_FAIL"] = "5:2";
    const std::string job = script();
    const Written tty = onTerminal("!" + job);
    ASSERT_TRUE(tty.finished);
    EXPECT_EQ(tty.status, 2);
    fs::remove_all(dir.path() / "home/Zarvo001");
    const Written file = inAFile("!" + job);
    ASSERT_TRUE(file.finished);
    EXPECT_EQ(file.status, 2);
    EXPECT_TRUE(file.bytes.starts_with("zarvo32: rar ended with status 5: ")) << file.bytes;
    EXPECT_EQ(file.bytes.find_first_of("\r\x1b"), std::string::npos) << file.bytes;

    const auto found = pieces(tty.bytes);
    expectProgressDrawn(found);
    ASSERT_GE(found.size(), 2u);
    EXPECT_EQ(found.back(), "line:" + file.bytes) << joined(found);
    EXPECT_EQ(found[found.size() - 2], "erase") << joined(found);
}

// A warning during the run takes the progress line off first; the progress
// comes back after it.
TEST_F(UnattendedOnATerminal, AWarningStandsAloneAndTheProgressComesBackAfterIt)
{
    fs::permissions(dir.path() / "zips", fs::perms::all);
    const Written tty = onTerminal("!" + script());
    ASSERT_TRUE(tty.finished);
    EXPECT_EQ(tty.status, 0);
    const auto found = pieces(tty.bytes);
    const std::string warning =
        "line:zarvo32: warning: the zip folder can be written by other users and has no sticky bit: " + p("zips") +
        "\n";
    const auto at = std::find(found.begin(), found.end(), warning);
    ASSERT_NE(at, found.end()) << joined(found);
    ASSERT_GE(at - found.begin(), 2) << "the warning comes once the run has begun: " << joined(found);
    EXPECT_TRUE((at - 2)->starts_with("draw:")) << joined(found);
    EXPECT_EQ(*(at - 1), "erase") << joined(found);
    ASSERT_NE(at + 1, found.end());
    EXPECT_TRUE((at + 1)->starts_with("draw:")) << joined(found);
    expectProgressDrawn(found);
}

namespace {

// Every file and folder below a folder, with its size: what a start wrote.
std::map<std::string, uintmax_t> filesBelow(const fs::path& folder)
{
    std::map<std::string, uintmax_t> files;
    for (const auto& e : fs::recursive_directory_iterator(folder))
        files[fs::relative(e.path(), folder).string()] = e.is_regular_file() ? e.file_size() : 0;
    return files;
}

} // namespace

// The two questions of the platform's convention are answered on standard
// output before anything starts: no window, no settings file, no one-copy
// socket, no work file.
TEST_F(CommandLineRun, HelpAndVersionPrintTheirTextAndEndAtOnce)
{
    fs::remove(program / "Zarvo32.ini");
    const auto before = filesBelow(program);
    const std::string folder = fs::canonical(program).string();
    const struct {
        const char* argument;
        std::vector<std::string> pieces;
    } cases[] = {
        {"--help",
         {"Usage: zarvo32 ", "'!SCRIPT'", "'$SCRIPT'", "\n  --run SCRIPT ", "\n  --run-dated SCRIPT ", "\n  --check ",
          "\n  --  ", "Exit status:", "\n  3  another copy", "Zarvo32.ini", "\n  " + folder + "\n",
          "GPL-3.0-or-later"}},
        {"--version", {"zarvo32 3.15\n", "GPL-3.0-or-later"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        const Ended e = run(c.argument, {}, 30000);
        ASSERT_TRUE(e.finished) << "no window stays open";
        EXPECT_EQ(e.status, 0);
        EXPECT_EQ(e.errors, "");
        for (const auto& piece : c.pieces)
            EXPECT_NE(e.output.find(piece), std::string::npos) << piece << " in:\n" << e.output;
        EXPECT_EQ(filesBelow(program), before) << "nothing is written to the program folder";
        EXPECT_TRUE(socketsIn(dir.path() / "tmp").empty());
    }
}

// Every start as a shell gives it, in one table: options in any order
// before the script, "--" before a script that looks like an option, the
// long forms of "!" and "$", what is refused in one line before anything
// starts, and a standard output that cannot be written.
TEST_F(CommandLineRun, EachArgumentListEndsWithItsStatusOutputAndErrors)
{
    const std::string noDisplay = "no display (neither DISPLAY nor WAYLAND_DISPLAY is set): the window "
                                  "needs one; runs started with \"!\" or \"$\" need none\n";
    const auto unknown = [](const std::string& option) {
        return "unknown option: " + option + " (see zarvo32 --help)\n";
    };
    const auto twice = [](const std::string& option) {
        return "option given twice: " + option + " (see zarvo32 --help)\n";
    };
    const std::string full = "cannot write to standard output: No space left on device\n";
    const std::string closed = "cannot write to standard output: Broken pipe\n";
    const std::string version =
        "zarvo32 3.15\n"
        "Copyright (C) 2026-2027 the Zarvo32 developers\n"
        "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n";
    const std::string usage = "Usage: zarvo32 ";
    const std::string rarPlan = "demo01.zip  demo.part1.rar ";
    const std::string acePlan = "demo01.zip  demo.ace ";
    const std::string datedPlan = "demo0959801.zip  demo.part1.rar ";
    const std::vector<std::string> made = {"demo01.zip", "demo02.zip", "demo03.zip"};
    const std::vector<std::string> dated = {"demo0959801.zip", "demo0959802.zip", "demo0959803.zip"};

    const QString job = QString::fromStdString(script());
    dir.folder("my jobs");
    const QString spaced = QString::fromStdString(script("rel.nfo", "src", "zips", "my jobs/job.rip"));
    const QString spacedStart = QString::fromStdString(p("my"));
    ASSERT_TRUE(writeLines(p("-v"), jobLines()));
    const QString noRecord = QString::fromStdString(dir.folder("home/Zarvo009").string());
    const std::string noRecordLine = noRecord.toStdString() + " holds no record of a set: run the job again\n";
    const auto before = filesBelow(program);

    enum class Match { Whole, Start };
    const struct {
        QStringList arguments;
        int status;
        Match match; // of the output
        std::string output;
        std::string errors;
        std::vector<std::string> zips = {};
        Output into = Output::Read;
        std::optional<QString> platform = "offscreen"; // QT_QPA_PLATFORM; nothing: not set
    } cases[] = {
        {{"-h"}, 0, Match::Start, usage, ""},
        {{"-h", job}, 0, Match::Start, usage, ""},
        {{"--check", "--help"}, 0, Match::Start, usage, ""},
        {{"--version"}, 0, Match::Whole, version, ""},
        {{"--archiver=ace", "--version"}, 0, Match::Whole, version, ""},
        {{"--check", job}, 0, Match::Start, rarPlan, ""},
        {{"--check", "--archiver=ace", job}, 0, Match::Start, acePlan, ""},
        {{"--archiver=ace", "--check", job}, 0, Match::Start, acePlan, ""},
        {{"--check", "--", "-v"}, 0, Match::Start, rarPlan, ""},
        {{"--check", "./-v"}, 0, Match::Start, rarPlan, ""},
        {{"--check", spacedStart, "jobs/job.rip"}, 0, Match::Start, rarPlan, ""},
        {{"--check", "--run-dated", job}, 0, Match::Start, datedPlan, ""},
        {{"--check", "$" + job}, 0, Match::Start, datedPlan, ""},
        {{"--run", job}, 0, Match::Whole, "", "", made},
        {{"!" + job}, 0, Match::Whole, "", "", made},
        {{"--run", spaced}, 0, Match::Whole, "", "", made},
        {{"!" + spacedStart, "jobs/job.rip"}, 0, Match::Whole, "", "", made},
        {{"--run-dated", job}, 0, Match::Whole, "", "", dated},
        {{"$" + job}, 0, Match::Whole, "", "", dated},
        {{"-v"}, 1, Match::Whole, "", unknown("-v")},
        {{"-V"}, 1, Match::Whole, "", unknown("-V")},
        {{"-x", job}, 1, Match::Whole, "", unknown("-x")},
        {{"--bogus"}, 1, Match::Whole, "", unknown("--bogus")},
        {{"--archiver=ace", "--bogus"}, 1, Match::Whole, "", unknown("--bogus")},
        {{"--check", "-v"}, 1, Match::Whole, "", unknown("-v")},
        {{"--run"}, 1, Match::Whole, "", "--run needs a script: zarvo32 --run job.rip\n"},
        {{"--run-dated", "--check"}, 1, Match::Whole, "", "--run-dated needs a script: zarvo32 --run-dated job.rip\n"},
        {{"--run", job, "--run-dated", job},
         1,
         Match::Whole,
         "",
         "--run and --run-dated name one script: give only one (see zarvo32 --help)\n"},
        {{"--run", spacedStart, "jobs/job.rip"},
         1,
         Match::Whole,
         "",
         "--run takes the script as one argument: quote a name with blanks (see zarvo32 --help)\n"},
        {{"--archiver=rar", "--archiver=ace", job}, 1, Match::Whole, "", twice("--archiver=ace")},
        {{"--check", "--check", job}, 1, Match::Whole, "", twice("--check")},
        {{"--finish"}, 1, Match::Whole, "", "--finish needs a work folder: zarvo32 --finish ~/Zarvo001\n"},
        {{"--finish", noRecord}, 1, Match::Whole, "", noRecordLine},
        {{"--finish=" + noRecord}, 1, Match::Whole, "", noRecordLine},
        {{"--finish", noRecord}, 1, Match::Whole, "", noRecordLine, {}, Output::Read, std::nullopt},
        {{"--finish", noRecord, job},
         1,
         Match::Whole,
         "",
         "--finish takes the work folder as one argument and no script: quote a name with blanks (see zarvo32 "
         "--help)\n"},
        {{"--run", job, "--finish", noRecord},
         1,
         Match::Whole,
         "",
         "--finish takes no --run: the work folder's record holds the job (see zarvo32 --help)\n"},
        {{"--finish", noRecord, "--finish", noRecord}, 1, Match::Whole, "", twice("--finish")},
        {{"--help"}, 1, Match::Whole, "", full, {}, Output::Full},
        {{"--version"}, 1, Match::Whole, "", full, {}, Output::Full},
        {{"--check", job}, 1, Match::Whole, "", full, {}, Output::Full},
        {{"--version"}, 1, Match::Whole, "", closed, {}, Output::ClosedPipe},
        {{"--check", job}, 1, Match::Whole, "", closed, {}, Output::ClosedPipe},
        {{"--"}, 1, Match::Whole, "", noDisplay, {}, Output::Read, std::nullopt},
        {{job}, 1, Match::Whole, "", noDisplay, {}, Output::Read, std::nullopt},
        {{}, 1, Match::Whole, "", noDisplay, {}, Output::Read, "xcb"},
        {{"--archiver=rar", job}, 1, Match::Whole, "", noDisplay, {}, Output::Read, "wayland"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString() + " on " + c.platform.value_or("no platform").toStdString());
        options = c.arguments;
        output = c.into;
        extraEnvironment.erase("QT_QPA_PLATFORM");
        unsetEnvironment.clear();
        if (c.platform)
            extraEnvironment["QT_QPA_PLATFORM"] = *c.platform;
        else
            unsetEnvironment << "QT_QPA_PLATFORM";
        const Ended e = run("", "1998-09-05");
        ASSERT_TRUE(e.finished) << "no window stays open";
        EXPECT_EQ(e.status, c.status);
        EXPECT_EQ(e.errors, c.errors);
        if (c.match == Match::Whole) {
            EXPECT_EQ(e.output, c.output);
        } else {
            EXPECT_TRUE(e.output.starts_with(c.output)) << e.output;
        }
        EXPECT_EQ(zips(), c.zips);
        if (c.zips.empty()) {
            EXPECT_EQ(filesBelow(program), before) << "nothing is written to the program folder";
        }
        EXPECT_TRUE(socketsIn(dir.path() / "tmp").empty());
        for (const auto& zip : zips())
            fs::remove(dir.path() / "zips" / zip);
    }
}

// An unattended run needs no display, whatever platform the environment
// names for windows.
TEST_F(CommandLineRun, AnUnattendedRunWithoutADisplayRunsOffscreen)
{
    extraEnvironment["QT_QPA_PLATFORM"] = "xcb";
    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
}

// A packaged program folder keeps its files in the user's data folder: the
// usage names that folder, and asking for it does not make it.
TEST_F(CommandLineRun, HelpNamesTheUsersDataFolderForAPackagedProgramWithoutMakingIt)
{
    dir.file("program/packaged");
    const Ended e = run("--help", {}, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0);
    EXPECT_NE(e.output.find("\n  " + p("tmp/zarvo32") + "\n"), std::string::npos) << e.output;
    EXPECT_FALSE(fs::exists(p("tmp/zarvo32")));
}

// A folder another user may write into could hold his links at the work
// files' names.
TEST_F(CommandLineRun, HelpNamesTheDataFolderForAProgramFolderOthersCanWriteTo)
{
    fs::permissions(program, fs::perms::all);
    const Ended e = run("--help", {}, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0);
    EXPECT_NE(e.output.find("\n  " + p("tmp/zarvo32") + "\n"), std::string::npos) << e.output;
}

// Only the option alone is the question: a script of that name is still a
// script when its path says so.
TEST_F(CommandLineRun, AScriptNamedLikeTheHelpOptionRunsByItsPath)
{
    ASSERT_TRUE(writeLines(p("--help"), jobLines()));
    const Ended e = run("!./--help");
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(e.output, "") << "no usage text";
    EXPECT_EQ(zips(), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
}

// Linux names are bytes: a source, a zip folder, a skip entry and the diz,
// nfo and extra in a folder whose names are no valid UTF-8 are packed as
// any other, and the release unpacks to the source's own bytes.
TEST_F(CommandLineRun, NamesThatAreNotUtf8AreTakenAsTheirBytes)
{
    if (!PosixProcessRunner(program).findProgram("rar"))
        GTEST_SKIP() << "rar is not installed";
    const std::string source = "src\xff";
    const std::string zipFolder = "zips\xfe";
    const std::string notes = "notes\xfd";
    fs::rename(dir.path() / "src", dir.path() / source);
    dir.folder(zipFolder);
    fs::rename(dir.path() / "file_id.diz", dir.file(notes + "/file_id.diz"));
    fs::rename(dir.path() / "rel.nfo", dir.file(notes + "/rel.nfo"));
    dir.file(notes + "/extra.txt", "an extra\r\n");

    auto lines = jobLines(notes + "/rel.nfo", source, zipFolder);
    lines[4] = "Diz: " + p(notes + "/file_id.diz");
    lines[10] = " File:True";
    lines[11] = " Extra:" + p(notes + "/extra.txt");
    lines.insert(lines.begin() + 3, p(source + "/docs") + "/*.*");
    ASSERT_TRUE(writeLines(p("bytes.rip"), lines));

    const Ended e = run("!" + p("bytes.rip"));
    ASSERT_TRUE(e.finished);
    ASSERT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(e.errors, "");
    const auto names = zips(zipFolder);
    ASSERT_EQ(names, (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));

    const fs::path unpack = dir.folder("tmp/unpack");
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        const auto zip = ReadZip(dir.path() / zipFolder / name);
        ASSERT_TRUE(zip);
        ASSERT_TRUE(zip->find("file_id.diz") && zip->find("rel.nfo") && zip->find("extra.txt"))
            << ::testing::PrintToString(zip->names());
        EXPECT_EQ(zip->find("extra.txt")->bytes, "an extra\r\n");
        for (const auto& entry : zip->entries) {
            if (entry.name.rfind("demo.part", 0) == 0) {
                ASSERT_TRUE(writeBytes(unpack / entry.name, entry.bytes));
            }
        }
    }
    QProcess rar;
    rar.setWorkingDirectory(QString::fromStdString(unpack.string()));
    rar.start("rar", {"x", "-y", "demo.part1.rar"});
    ASSERT_TRUE(rar.waitForFinished(60000));
    ASSERT_EQ(rar.exitCode(), 0);
    const auto data = readBytes(unpack / source / "data.bin");
    ASSERT_TRUE(data) << "the release holds the source under its own bytes";
    EXPECT_EQ(*data, pseudoRandom(1300000));
    EXPECT_FALSE(fs::exists(unpack / source / "docs/readme.txt")) << "the skip entry left it out";
}

// The archiver's list holds one entry a line: an entry holding a lone LF
// (a script line ends at CR LF only) is refused before anything is written,
// and the reason still takes one line.
// A script's lines end at LF too: an entry cut by one is two entries, and
// the part that names nothing ends the run before the archiver.
TEST_F(CommandLineRun, ASkipLineCutByALineFeedIsTwoEntriesAndEndsTheRunWithStatus1)
{
    dir.file("src/docs/read\nme.txt", "x");
    auto lines = jobLines();
    lines.insert(lines.begin() + 3, p("src/docs/read\nme.txt"));
    ASSERT_TRUE(writeLines(p("lf-skip.rip"), lines));
    const Ended e = run("!" + p("lf-skip.rip"), {}, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.errors, "the skip entry \"" + p("src/docs/read") + "\" does not exist\n");
    EXPECT_TRUE(workFolders().empty());
    EXPECT_TRUE(zips().empty());
    EXPECT_FALSE(inProgram("skip.txt"));
}

// --check: the plan of the release, with nothing written anywhere.

namespace {

// Every file and folder below the test's folder (the program's copy, the
// home folder, the zip folder, the temp folders included) with its size
// and time of change.
std::map<std::string, std::string> everything(const fs::path& root)
{
    std::map<std::string, std::string> listing;
    for (const auto& e : fs::recursive_directory_iterator(root)) {
        std::error_code ec;
        const auto when = fs::last_write_time(e.path(), ec).time_since_epoch().count();
        listing[fs::relative(e.path(), root).string()] =
            std::to_string(e.is_regular_file() ? e.file_size() : 0) + " " + std::to_string(when);
    }
    return listing;
}

std::vector<std::string> linesOf(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(text.substr(start, end - start));
    return lines;
}

} // namespace

TEST_F(RefusedByTheChecks, AnExtraFolderThatIsTheZipFolder)
{
    const Ended e = run("!" + scriptWith(11, " Extra:" + p("zips"), "extra.rip"), {}, 30000);
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 1);
    EXPECT_EQ(e.errors, "the extra folder is the zip folder: " + p("zips") + "\n");
    EXPECT_TRUE(workFolders().empty());
    EXPECT_TRUE(zips().empty());
}

namespace {

// Lists a zip with Python's zipfile, one member a line: its name's bytes in
// hex, its mode from external_attr, its DOS time, and whether its bytes are
// those of the file of that name in the folder ("-" when there is none).
// Then the same for the members of a second zip (what `zip` wrote).
const char* const kZipfileListing = R"(
import os, sys, warnings, zipfile
warnings.simplefilter("error")
def listing(path, folder):
    with zipfile.ZipFile(path) as z:
        for info in z.infolist():
            raw = info.filename.encode("utf-8" if info.flag_bits & 0x800 else "cp437")
            data = z.read(info)
            here = os.path.join(os.fsencode(folder), raw)
            same = "-"
            if os.path.exists(here):
                with open(here, "rb") as f:
                    same = "same" if f.read() == data else "differs"
            print(raw.hex(), oct(info.external_attr >> 16), "%04d-%02d-%02d %02d:%02d:%02d" % info.date_time, same)
listing(sys.argv[1], sys.argv[3])
print("--")
if len(sys.argv) > 2 and sys.argv[2]:
    listing(sys.argv[2], sys.argv[3])
)";

std::string hexOf(const std::string& bytes)
{
    static const char* digits = "0123456789abcdef";
    std::string hex;
    for (const unsigned char c : bytes)
        hex += {digits[c >> 4], digits[c & 15]};
    return hex;
}

} // namespace

TEST_F(CommandLineRun, CheckPrintsThePlanAndWritesNothing)
{
    auto lines = jobLines();
    lines[5] = "AutoN: True";
    lines[6] = "Col: 3";
    lines[7] = "Lin: 2";
    const std::string job = p("job.rip");
    ASSERT_TRUE(writeLines(job, lines));
    dir.file("bad.rip", "");
    ASSERT_TRUE(writeLines(p("nonfo.rip"), jobLines("gone.nfo")));
    // A sparse source of 600 MB needs more than 999 volumes of 500,000 bytes.
    dir.folder("huge");
    {
        std::FILE* f = std::fopen(p("huge/image.bin").c_str(), "w");
        ASSERT_TRUE(f);
        std::fclose(f);
        fs::resize_file(p("huge/image.bin"), 600000000);
    }
    ASSERT_TRUE(writeLines(p("huge.rip"), jobLines("rel.nfo", "huge")));
    const auto before = everything(dir.path());

    const Ended noScript = run("--check");
    EXPECT_EQ(noScript.status, 1);
    EXPECT_EQ(noScript.errors, "--check needs a script: zarvo32 --check job.rip\n");

    options = {"--check"};
    const Ended planned = run(job);
    EXPECT_EQ(planned.status, 0) << planned.errors;
    EXPECT_EQ(planned.errors, "");
    // Compression 3: the count is an upper bound.
    EXPECT_EQ(linesOf(planned.output), (std::vector<std::string>{
                                           "demo01.zip  demo.part1.rar ~0.50 MB, file_id.diz 01/~03, rel.nfo",
                                           "demo02.zip  demo.part2.rar ~0.50 MB, file_id.diz 02/~03, rel.nfo",
                                           "demo03.zip  demo.part3.rar ~0.31 MB, file_id.diz 03/~03, rel.nfo",
                                           linesOf(planned.output).at(3),
                                           "source " + p("src") + ", zips to " + p("zips"),
                                       }))
        << planned.output;
    EXPECT_TRUE(linesOf(planned.output).at(3).starts_with("~3 zips (1 to 3), source 1,300,009 bytes, release ~"))
        << planned.output;

    const Ended dated = run("$" + job, "1998-09-05");
    EXPECT_EQ(dated.status, 0);
    EXPECT_TRUE(dated.output.starts_with("demo0959801.zip  demo.part1.rar")) << dated.output;

    const Ended noNfo = run(p("nonfo.rip"));
    EXPECT_EQ(noNfo.status, 1);
    EXPECT_EQ(noNfo.output, "");
    EXPECT_EQ(noNfo.errors, "the nfo \"" + p("gone.nfo") + "\" does not exist\n");

    const Ended tooMany = run(p("huge.rip"));
    EXPECT_EQ(tooMany.status, 1);
    EXPECT_EQ(tooMany.output, "");
    EXPECT_TRUE(tooMany.errors.starts_with("Can't have more than 999 files in the set (about 1200 estimated)"))
        << tooMany.errors;

    const Ended unreadable = run(p("bad.rip"));
    EXPECT_EQ(unreadable.status, 1);
    EXPECT_EQ(linesOf(unreadable.errors).size(), 1u) << unreadable.errors;

    EXPECT_EQ(everything(dir.path()), before) << "no work folder, size report, settings or data folder";
}

TEST_F(CommandLineRun, CheckRunsBesideAnOpenWindow)
{
    const std::string job = script();
    QProcess first;
    start(first, "");
    ASSERT_TRUE(waitWhileRunning(first, [&] { return socketsIn(program).size() == 1; }));
    const auto before = everything(dir.path());

    options = {"--check"};
    const Ended planned = run(job);
    EXPECT_EQ(planned.status, 0) << planned.errors;
    EXPECT_TRUE(planned.output.starts_with("demo01.zip  demo.part1.rar ~0.50 MB, file_id.diz, rel.nfo\n"))
        << planned.output;
    EXPECT_EQ(first.state(), QProcess::Running);
    EXPECT_EQ(everything(dir.path()), before);
    first.kill();
    first.waitForFinished();
}

// The plan against the release a real run makes, zip by zip: names and
// items, on stored data whose volume count the plan knows exactly.
struct PlanCase {
    const char* name;
    const char* archiver;
    int volumeSize;
    size_t sourceBytes;
    size_t zips;
};

class PlanAgainstRelease : public CommandLineRun, public ::testing::WithParamInterface<PlanCase> {};

TEST_P(PlanAgainstRelease, ZipByZip)
{
    const PlanCase& c = GetParam();
    dir.file("src/data.bin", pseudoRandom(c.sourceBytes));
    auto lines = jobLines();
    lines[5] = "AutoN: True";
    lines[6] = "Col: 3";
    lines[7] = "Lin: 2";
    lines[14] = " Size: " + std::to_string(c.volumeSize);
    lines[15] = " Solid: 0";
    const std::string job = p("job.rip");
    ASSERT_TRUE(writeLines(job, lines));

    options = {QString("--archiver=") + c.archiver, "--check"};
    const Ended planned = run(job);
    ASSERT_EQ(planned.status, 0) << planned.errors;
    auto planLines = linesOf(planned.output);
    ASSERT_EQ(planLines.size(), c.zips + 2) << planned.output;
    EXPECT_EQ(planLines.back(), "source " + p("src") + ", zips to " + p("zips"));
    planLines.pop_back();
    EXPECT_TRUE(planLines.back().starts_with(std::to_string(c.zips) + " zips, source ")) << planLines.back();
    planLines.pop_back();

    options = {QString("--archiver=") + c.archiver};
    const Ended made = run("!" + job, {}, 600000);
    ASSERT_EQ(made.status, 0) << made.errors;
    std::vector<std::string> planned_zips;
    for (const auto& line : planLines) {
        // "demo01.zip  demo.part01.rar 0.50 MB, file_id.diz 01/03, rel.nfo"
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, std::regex(R"((\S+)  (\S+) ~?[0-9.]+ MB, file_id\.diz (\S+), rel\.nfo)")))
            << line;
        planned_zips.push_back(m[1]);
        const ZipContents zip = this->zip(m[1]);
        auto names = zip.names();
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, (std::vector<std::string>{m[2], "file_id.diz", "rel.nfo"})) << line;
        const ZipEntryInfo* diz = zip.find("file_id.diz");
        ASSERT_TRUE(diz);
        EXPECT_NE(diz->bytes.find(m[3].str()), std::string::npos) << line;
    }
    EXPECT_EQ(zips(), planned_zips);
}

INSTANTIATE_TEST_SUITE_P(Plan, PlanAgainstRelease,
                         ::testing::Values(PlanCase{"RarTwoDigits", "rar", 1, 5300000, 11},
                                           PlanCase{"AceTwoDigits", "ace", 1, 5300000, 11},
                                           PlanCase{"RarWholeVolumes", "rar", 1, 5000000, 11},
                                           PlanCase{"AceWholeVolumes", "ace", 1, 5000000, 11},
                                           PlanCase{"RarOneArchive", "rar", 0, 1300000, 1},
                                           PlanCase{"AceOneArchive", "ace", 0, 1300000, 1},
                                           PlanCase{"RarThreeDigits", "rar", 1, 50300000, 101},
                                           PlanCase{"AceThreeDigits", "ace", 1, 50300000, 101}),
                         [](const auto& info) { return std::string(info.param.name); });

// The zips as other programs read them: written in one time zone, read in
// another, every member with its bytes, mode and time; names not in UTF-8
// kept as their bytes without the UTF-8 flag.
class ReadByOtherReaders : public CommandLineRun {
protected:
    struct Extra {
        std::string name;
        std::string bytes;
        fs::perms mode;
        std::time_t modified;
        // Beyond what the extended timestamp holds: the DOS time alone, its
        // local time read in the reading zone (fourteen hours ahead).
        bool dosTimeOnly = false;
        std::time_t restored() const { return dosTimeOnly ? modified - 14 * 3600 : modified; }
    };

    // Runs the command in the reading time zone; its standard output, or
    // nothing when it failed or said anything on standard error.
    std::optional<std::string> read(const std::string& command) const
    {
        const std::string out = p("tmp/reader.out"), err = p("tmp/reader.err");
        const std::string cmd = "TZ=JST-9 " + command + " > '" + out + "' 2> '" + err + "'";
        const int status = std::system(cmd.c_str());
        const std::string errors = readBytes(err).value_or("");
        EXPECT_EQ(status, 0) << command << "\n" << errors;
        EXPECT_EQ(errors, "") << command << ": no reader warns";
        if (status != 0 || !errors.empty())
            return std::nullopt;
        return readBytes(out).value_or("");
    }

    static bool installed(const std::string& tool)
    {
        return std::system(("command -v " + tool + " > /dev/null 2>&1").c_str()) == 0;
    }

    // Each extra, unpacked into the folder, as it was.
    static void expectUnpacked(const fs::path& folder, const std::vector<Extra>& extras)
    {
        for (const auto& x : extras) {
            SCOPED_TRACE(hexOf(x.name));
            struct stat st {};
            ASSERT_EQ(::stat((folder / x.name).c_str(), &st), 0);
            EXPECT_EQ(readBytes(folder / x.name), x.bytes);
            EXPECT_EQ(st.st_mode & 07777, static_cast<unsigned>(x.mode));
            EXPECT_EQ(st.st_mtime, x.restored());
        }
    }
};

TEST_F(ReadByOtherReaders, EveryMemberWithItsBytesModeAndTimeInAnotherTimeZone)
{
    if (!PosixProcessRunner(program).findProgram("rar"))
        GTEST_SKIP() << "rar is not installed";
    const std::vector<Extra> extras = {
        {"overlong \xC0\xAF.txt", "overlong\n", fs::perms(0644), 1000000000},
        {"surrogate \xED\xA0\x80.txt", "surrogate\n", fs::perms(0644), 1000000000},
        {"beyond \xF4\x90\x80\x80.txt", "beyond\n", fs::perms(0644), 1000000000},
        {"latin caf\xE9.txt", "latin\n", fs::perms(0644), 1000000000},
        {"utf-8 caf\xC3\xA9.txt", "utf-8\n", fs::perms(0644), 1000000000},
        {"tool.sh", "#!/bin/sh\necho tool\n", fs::perms(0755), 1000000000},
        {"secret.txt", "key\n", fs::perms(0600), 1000000000},
        {"1975.txt", "old\n", fs::perms(0644), 173448000},           // 1975-07-01 12:00 UTC
        {"odd.txt", "odd\n", fs::perms(0644), 1000000001},           // 2001-09-09 01:46:41 UTC
        {"2100.txt", "future\n", fs::perms(0644), 4102488000, true}, // 2100-01-01 12:00 UTC
        {"empty.txt", "", fs::perms(0644), 1000000000},
    };
    const fs::path folder = dir.folder("extras");
    for (const auto& x : extras) {
        ASSERT_TRUE(writeBytes(folder / x.name, x.bytes));
        fs::permissions(folder / x.name, x.mode);
        const timespec times[2] = {{x.modified, 0}, {x.modified, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, (folder / x.name).c_str(), times, 0), 0);
    }
    dir.file("src/data.bin", pseudoRandom(300000));
    extraEnvironment["TZ"] = "EST5"; // written five hours behind UTC, read nine ahead

    const Ended e = run("!" + scriptWith(11, " Extra:" + folder.string(), "readers.rip"));
    ASSERT_TRUE(e.finished);
    ASSERT_EQ(e.status, 0) << e.errors;
    ASSERT_EQ(zips(), std::vector<std::string>{"demo.zip"});
    const std::string zip = p("zips/demo.zip");
    std::vector<std::string> members = {"demo.rar", "file_id.diz", "rel.nfo"};
    for (const auto& x : extras)
        members.push_back(x.name);
    std::sort(members.begin() + 3, members.end());

    if (installed("unzip")) {
        SCOPED_TRACE("unzip");
        ASSERT_TRUE(read("unzip -qq '" + zip + "' -d '" + p("tmp/unzip") + "'"));
        expectUnpacked(dir.path() / "tmp/unzip", extras);
    }
    if (installed("bsdtar")) {
        SCOPED_TRACE("bsdtar");
        // Its listing shows bytes that are not UTF-8 as octal escapes; the
        // names themselves are checked on the unpacked files.
        const auto listed = read("bsdtar -tf '" + zip + "'");
        ASSERT_TRUE(listed);
        EXPECT_EQ(lineCount(*listed), members.size()) << *listed;
        fs::create_directories(dir.path() / "tmp/bsdtar");
        ASSERT_TRUE(read("bsdtar -xpf '" + zip + "' -C '" + p("tmp/bsdtar") + "'"));
        expectUnpacked(dir.path() / "tmp/bsdtar", extras);
        // A stream reads the local headers alone.
        ASSERT_TRUE(read("bsdtar -tf - < '" + zip + "'"));
    }
    if (installed("python3")) {
        SCOPED_TRACE("python3");
        // `zip` in the writing time zone gives the DOS times to compare with.
        const std::string byZip = p("tmp/by-zip.zip");
        const bool zipThere =
            std::system(
                ("cd '" + folder.string() + "' && TZ=EST5 zip -q -6 -X '" + byZip + "' * > /dev/null 2>&1").c_str()) ==
            0;
        ASSERT_TRUE(writeBytes(p("tmp/listing.py"), kZipfileListing));
        const auto listed = read("python3 '" + p("tmp/listing.py") + "' '" + zip + "' '" +
                                 (zipThere ? byZip : std::string()) + "' '" + folder.string() + "'");
        ASSERT_TRUE(listed);
        const std::string ours = listed->substr(0, listed->find("--\n"));
        const std::string theirs = listed->substr(listed->find("--\n") + 3);
        std::map<std::string, std::string> dosTimeByZip;
        std::istringstream zipLines(theirs);
        for (std::string hex, mode, date, time, same; zipLines >> hex >> mode >> date >> time >> same;)
            dosTimeByZip[hex] = date + " " + time;
        std::istringstream lines(ours);
        size_t count = 0;
        for (std::string hex, mode, date, time, same; lines >> hex >> mode >> date >> time >> same; ++count) {
            const auto x =
                std::find_if(extras.begin(), extras.end(), [&](const Extra& x) { return hexOf(x.name) == hex; });
            if (x == extras.end())
                continue; // the volume, the diz and the nfo: read whole, their CRC checked
            SCOPED_TRACE(x->name);
            EXPECT_EQ(same, "same");
            char octal[16];
            std::snprintf(octal, sizeof octal, "0o100%o", static_cast<unsigned>(x->mode));
            EXPECT_EQ(mode, octal);
            if (zipThere) {
                EXPECT_EQ(date + " " + time, dosTimeByZip[hex]) << "the DOS time zip writes";
            }
        }
        EXPECT_EQ(count, members.size());
    }
}

// More files than a zip's classic count holds, under a limit of open files
// far below their number: each file is open only while it is read.
TEST_F(ReadByOtherReaders, SeventyThousandExtraFilesUnderALimitOf256OpenFiles)
{
    if (!PosixProcessRunner(program).findProgram("rar"))
        GTEST_SKIP() << "rar is not installed";
    const size_t count = 70000;
    const fs::path folder = dir.folder("extras");
    for (size_t i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%05zu.txt", i);
        ASSERT_TRUE(writeBytes(folder / name, std::to_string(i) + "\n"));
    }
    dir.file("src/data.bin", pseudoRandom(300000));

    QProcess process;
    process.setProcessEnvironment(environment());
    process.setWorkingDirectory(QString::fromStdString(dir.path().string()));
    process.start("/bin/sh",
                  {"-c", "ulimit -n 256 && exec \"$0\" \"$1\"", QString::fromStdString((program / "zarvo32").string()),
                   QString::fromStdString("!" + scriptWith(11, " Extra:" + folder.string(), "many.rip"))});
    ASSERT_TRUE(process.waitForStarted());
    const Ended e = finish(process, 300000);
    ASSERT_TRUE(e.finished);
    ASSERT_EQ(e.status, 0) << e.errors;
    ASSERT_EQ(zips(), std::vector<std::string>{"demo.zip"});
    const std::string zip = p("zips/demo.zip");
    const size_t members = count + 3; // the volume, the diz and the nfo

    if (installed("unzip")) {
        const auto listed = read("unzip -Z1 '" + zip + "'");
        ASSERT_TRUE(listed);
        EXPECT_EQ(lineCount(*listed), members) << "unzip";
        EXPECT_TRUE(read("unzip -tqq '" + zip + "'")) << "unzip";
    }
    if (installed("bsdtar")) {
        const auto listed = read("bsdtar -tf '" + zip + "'");
        ASSERT_TRUE(listed);
        EXPECT_EQ(lineCount(*listed), members) << "bsdtar";
    }
    if (installed("python3")) {
        const auto listed = read("python3 -c 'import sys, zipfile; z = zipfile.ZipFile(sys.argv[1]); "
                                 "print(len(z.namelist())); print(z.testzip())' '" +
                                 zip + "'");
        ASSERT_TRUE(listed);
        EXPECT_EQ(*listed, std::to_string(members) + "\nNone\n") << "python3";
    }
}
