// The program started from the command line in a copy of its folder, with
// a home folder of its own, offscreen and with the real rar.

#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>

#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "TempDir.h"
#include "ZipContents.h"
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
    };

    Ended run(const std::string& argument, const QString& today = {}, int waitMs = 120000)
    {
        QProcess process;
        process.setProcessEnvironment(environment(today));
        process.setWorkingDirectory(QString::fromStdString(dir.path().string()));
        process.start(QString::fromStdString((program / "zarvo32").string()),
                      argument.empty() ? QStringList{} : QStringList{QString::fromStdString(argument)});
        EXPECT_TRUE(process.waitForStarted());
        Ended e;
        e.finished = process.waitForFinished(waitMs);
        if (!e.finished) {
            process.kill();
            process.waitForFinished();
        }
        e.status = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        e.errors = process.readAllStandardError().toStdString();
        return e;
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

    // The zip comment on, as a start finds it in the settings file.
    std::string commentOn(const std::string& bytes)
    {
        const std::string path = dir.file("comment.txt", bytes).string();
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

    TempDir dir;
    fs::path program;
    std::map<QString, QString> extraEnvironment;
};

// Block art in code page 437 and colour escapes, as comment files hold.
const std::string kBlockArt = "\xDB\xDB\xB2\xB1\xB0 \x1B[1;36mdemo\x1B[0m \xB0\xB1\xB2\xDB\xDB\r\n\xC9\xCD\xCD\xBB\x80\xFF\r\n";

// A small file system of its own at a folder, for as long as it lives.
class SmallFileSystem {
public:
    SmallFileSystem(const fs::path& at, const std::string& size) : at_(at)
    {
        if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, ("size=" + size).c_str()) == 0)
            mounted_ = true;
        else
            error_ = std::strerror(errno);
    }
    ~SmallFileSystem()
    {
        if (mounted_)
            ::umount2(at_.c_str(), MNT_DETACH);
    }
    bool mounted() const { return mounted_; }
    const std::string& error() const { return error_; }

private:
    fs::path at_;
    bool mounted_ = false;
    std::string error_;
};

} // namespace

TEST_F(CommandLineRun, BangWithACompleteScriptMakesTheReleaseAndCleansUp)
{
    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 0) << e.errors;
    EXPECT_EQ(e.errors, "") << "a completed run says nothing on standard error";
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

TEST_F(CommandLineRun, AZipFolderWithRoomForOneZipKeepsZipOneWholeAndTheOtherVolumes)
{
    // The volumes are 500,000 bytes: one zip fits, a second does not.
    SmallFileSystem small(dir.path() / "zips", "800k");
    if (!small.mounted())
        GTEST_SKIP() << "cannot mount a small file system for the zip folder: " << small.error();
    commentOn(kBlockArt);

    const Ended e = run("!" + script());
    ASSERT_TRUE(e.finished);
    EXPECT_EQ(e.status, 2);
    EXPECT_EQ(lineCount(e.errors), 1u) << e.errors;
    EXPECT_NE(e.errors.find("demo02.zip: No space left on device"), std::string::npos) << e.errors;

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
    EXPECT_EQ(left, (std::vector<std::string>{"demo.part2.rar", "demo.part3.rar"}));
}
