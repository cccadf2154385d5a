#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>

#include "CompleteJob.h"
#include "Fakes.h"
#include "OtherStart.h"
#include "ScriptedArchiver.h"
#include "TempDir.h"
#include "WindowParts.h"
#include "extras/SettingsFile.h"
#include "job/ScriptFile.h"
#include "platform/FileStamp.h"
#include "platform/SingleInstance.h"
#include "platform/TextFile.h"
#include "run/RunEndings.h"
#include "shell/MainWindow.h"
#include "shell/Marquee.h"
#include "shell/SplashWindow.h"
#include "zip/ZipWriter.h"

using namespace zarvo;

namespace {

class NamedBatch : public WaitingZipBatch {
public:
    explicit NamedBatch(std::vector<NamedZip> zips)
        : zips_(std::move(zips))
    {
    }
    ZipNamingResult name() override { return {{}, zips_}; }

private:
    std::vector<NamedZip> zips_;
};

class AbortRecordingZipWriter : public ZipWriter {
public:
    void setCompressionLevel(int) override {}
    // Every zip is taken as written (an empty file of its name), so that a
    // run can complete.
    ZipWriteResult write(const ZipRequest& request, const ZipEvents&) override
    {
        writeBytes(request.zipPath, "");
        written_.push_back({request.zipPath, StampOf(request.zipPath).value_or(FileStamp{}), request.deleteOnceNamed});
        return {};
    }
    ZipBeginResult begin(const ZipRequest&, const ZipEvents&) override { return {{}, 1}; }
    ZipWriteResult finish(BegunZip, const ZipRequest& rest, const ZipEvents& events) override
    {
        return write(rest, events);
    }
    void discard(BegunZip) override {}
    std::unique_ptr<WaitingZipBatch> takeWaiting() override
    {
        return std::make_unique<NamedBatch>(std::move(written_));
    }
    void discardWaiting() override {}
    void removeUnfinished(const std::string&, const std::function<bool(const std::string&)>&) override {}
    void requestAbort() override
    {
        ++aborts;
        if (windowEnded)
            endedAtAbort = windowEnded();
    }
    int aborts = 0;
    std::function<bool()> windowEnded; // asked when an abort comes
    std::optional<bool> endedAtAbort;

private:
    std::vector<NamedZip> written_;
};

// A main window made the way the program makes it: through the splash
// window's start sequence, with the command line given.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The single-instance socket lives in this test's program folder,
        // and nothing of it in the temporary folder.
        qputenv("TMPDIR", dir.folder("tmp").string().c_str());
        runtimeDir = qgetenv("XDG_RUNTIME_DIR");
        qunsetenv("XDG_RUNTIME_DIR");
        places.programDir = dir.folder("program");
        places.homeDir = dir.folder("home");
        dir.file("program/Zarvo32.ini", "Vers=v3.15\r\n\r\n\r\n");
        drives.setFree(places.homeDir.string(), 523000000);
    }

    void TearDown() override
    {
        qunsetenv("TMPDIR");
        if (!runtimeDir.isEmpty())
            qputenv("XDG_RUNTIME_DIR", runtimeDir);
        EXPECT_TRUE(std::filesystem::is_empty(dir.path() / "tmp"));
    }

    void start(const std::string& commandLine, SingleInstance* instance = nullptr)
    {
        splash = std::make_unique<SplashWindow>(places, &sound);
        splash->start([&](const JobState& settings) -> QWidget* {
            window = std::make_unique<MainWindow>(
                places, ShellPorts{&dialogs, &sound, &launcher, &drives, &archiver, &zipWriter, nullptr});
            window->setEndProgramHook([this](int status, std::string reason) {
                endStatus = status;
                endReason = std::move(reason);
            });
            HandOverSettings(settings, window->state());
            window->setSingleInstance(instance);
            window->setCloseSplash([this] {
                splashClosedBeforeLoad = window->job().archiveName().empty();
                splash->hide();
            });
            if (beforeStartUp)
                beforeStartUp(*window);
            window->startUp(commandLine, archiverOption);
            return window->hasEnded() ? nullptr : window.get();
        });
    }

    std::string w(const std::string& relative) const { return (dir.path() / "work" / relative).string(); }

    // A complete job on real files, saved as a script.
    std::string completeScript(const std::string& nfo = "rel.nfo", const std::string& name = "job.rip")
    {
        FixedClock clock(1998, 9, 5);
        EXPECT_TRUE(WriteScript(CompleteJobIn(dir, nfo), w(name), clock));
        return w(name);
    }

    // The working copies in their folder; a file_id.diz and an nfo of the
    // working nfo's name beside the program are not the program's.
    void makeWorkFiles()
    {
        for (const char* name : {"skip.txt", "size.txt", "~zarvo.diz", "archiver.txt", "archiver-errors.txt",
                                 "keep.txt", "work/file_id.diz", "work/rel.nfo", "file_id.diz", "rel.nfo"})
            dir.file(std::string("program/") + name, "x");
        window->state().run.nfoFileName = "rel.nfo";
    }

    bool inProgram(const char* name) const { return std::filesystem::exists(places.programDir / name); }

    // How a later start names this process and the folder they share.
    std::string anotherCopy() const
    {
        return "another Zarvo32 (pid " + std::to_string(QCoreApplication::applicationPid()) + ")";
    }
    std::string sharedFolder() const { return std::filesystem::canonical(places.programDir).string(); }

    TempDir dir;
    ProgramPlaces places;
    ScriptedDialogs dialogs;
    RecordingSound sound;
    RecordingLauncher launcher;
    FixedDriveInfo drives;
    AbortRecordingZipWriter zipWriter;
    ScriptedArchiver archiver;
    QByteArray runtimeDir;
    std::unique_ptr<SplashWindow> splash;
    std::unique_ptr<MainWindow> window;
    int endStatus = -1;
    std::string endReason;
    bool splashClosedBeforeLoad = false;
    // Done to the new window just before its start-up.
    std::function<void(MainWindow&)> beforeStartUp;
    // "--archiver=..." of the command line.
    std::optional<Archiver> archiverOption;
};

} // namespace

TEST_F(StartUp, WithoutACommandLineTheWindowIsPreparedAndShown)
{
    beforeStartUp = [](MainWindow& w) { ASSERT_TRUE(w.job().setCompression(5)); };
    start("");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(shownTitle(*window), "Zarvo32");
    EXPECT_EQ(window->state().session.launchMode, LaunchMode::Interactive);
    EXPECT_EQ(window->state().session.scriptPath, "");
    EXPECT_EQ(window->currentPage(), Page::Source);
    EXPECT_EQ(part<Marquee>(aboutPage(*window), "bannerMarquee")->text(), "Zarvo32 v3.15   <IMG 1>");
    EXPECT_EQ(window->job().workDrive(), places.homeDir.string());
    EXPECT_EQ(part<QLabel>(sourcePage(*window), "freeSpaceLabel")->text(), "Free space on - \n 523 Meg.");
    EXPECT_EQ(part<QLabel>(sourcePage(*window), "sourceSizeLabel")->toolTip(), "Total source size");
    EXPECT_EQ(part<QLabel>(sourcePage(*window), "freeSpaceLabel")->toolTip(), "Drive free space");
    EXPECT_EQ(window->job().compression(), 3);
    EXPECT_FALSE(windowAction(*window, "zipCommentAction")->isChecked());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(StartUp, WindowSits1300TwipsBelowTheCentre)
{
    start("");
    const QRect screen = window->screen()->geometry();
    EXPECT_EQ(window->x(), screen.x() + (screen.width() - window->width()) / 2);
    EXPECT_EQ(window->y(), screen.y() + (screen.height() - window->height()) / 2 + 87);
}

TEST_F(StartUp, ZipCommentIsOnOnlyWhenItsFileExists)
{
    const auto comment = dir.file("program/temp/comment.txt", "hello");
    dir.file("program/Zarvo32.ini", "Vers=v3.15\r\n\r\n\r\n" + comment.string() + "\r\n");
    start("");
    EXPECT_TRUE(windowAction(*window, "zipCommentAction")->isChecked());
    EXPECT_TRUE(window->state().settings.zipCommentOn);

    std::filesystem::remove(comment);
    start("");
    EXPECT_FALSE(windowAction(*window, "zipCommentAction")->isChecked());
}

// The checksum file item shows the settings file's choice, and a click
// turns it over there.
TEST_F(StartUp, ChecksumFileItemFollowsTheSettingsFile)
{
    start("");
    EXPECT_TRUE(windowAction(*window, "checksumFileAction")->isCheckable());
    EXPECT_EQ(windowAction(*window, "checksumFileAction")->text(), "&Checksum file (.sfv)");
    EXPECT_FALSE(windowAction(*window, "checksumFileAction")->isChecked());
    windowAction(*window, "checksumFileAction")->trigger();
    EXPECT_TRUE(windowAction(*window, "checksumFileAction")->isChecked());
    EXPECT_TRUE(window->state().settings.checksumFileOn);
    EXPECT_EQ(readBytes(places.settingsFile()), "Vers=v3.15\r\n\r\n\r\n\r\nSfv=True\r\n");

    start("");
    EXPECT_TRUE(windowAction(*window, "checksumFileAction")->isChecked());
    windowAction(*window, "checksumFileAction")->trigger();
    EXPECT_FALSE(window->state().settings.checksumFileOn);
    EXPECT_EQ(readBytes(places.settingsFile()), "Vers=v3.15\r\n\r\n\r\n\r\n");
}

TEST_F(StartUp, APlainPathLoadsTheJobAndRunsNothing)
{
    const std::string script = completeScript();
    start(script);
    ASSERT_TRUE(window);
    EXPECT_TRUE(splashClosedBeforeLoad) << "the splash closes before the script loads";
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - job.rip");
    EXPECT_EQ(window->state().session.launchMode, LaunchMode::Interactive);
    EXPECT_TRUE(window->state().session.jobComplete);
    EXPECT_EQ(window->job().archiveName(), "demo");
    EXPECT_EQ(window->currentPage(), Page::Source);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(endStatus, -1);
    EXPECT_TRUE(archiver.lines.empty());
}

// The recent scripts name it as opened, made absolute from the start folder.
TEST_F(StartUp, AScriptOnTheCommandLineTopsTheRecentScripts)
{
    const std::string script = completeScript();
    places.startFolder = dir.path();
    writeLines(places.recentScriptsFile(), {"/home/me/older.rip", script});
    start("work/job.rip");
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - job.rip");
    EXPECT_EQ(readLines(places.recentScriptsFile()), (std::vector<std::string>{script, "/home/me/older.rip"}));
}

TEST_F(StartUp, APlainPathToAnIncompleteJobShowsItsPage)
{
    start(completeScript("gone.nfo"));
    EXPECT_EQ(window->currentPage(), Page::Nfo);
    EXPECT_FALSE(window->state().session.jobComplete);
    EXPECT_EQ(endStatus, -1);
}

TEST_F(StartUp, APlainPathToABrokenScriptSaysSo)
{
    const std::string bad = dir.file("bad.rip", "only a header\r\n").string();
    start(bad);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Error in Zarvo script\nError in script \"" + bad + "\": line 2: the script ends early");
    EXPECT_EQ(endStatus, -1);
}

TEST_F(StartUp, UnattendedStartsThatCannotRunEndAtOnceAndSilently)
{
    const std::string complete = completeScript();
    const std::string noNfo = completeScript("gone.nfo", "nonfo.rip");
    std::string truncated = *readBytes(complete);
    truncated.resize(truncated.rfind(" Extra:"));
    // Every field but the last: a complete job, yet a failed read.
    const std::string cut = dir.file("work/cut.rip", truncated).string();

    for (const std::string& line : std::vector<std::string>{"!", "!\"" + complete + "\"", "$" + noNfo, "!" + cut}) {
        SCOPED_TRACE(line);
        endStatus = -1;
        endReason.clear();
        start(line);
        EXPECT_EQ(endStatus, kExitJobIncomplete);
        EXPECT_FALSE(endReason.empty());
        EXPECT_TRUE(dialogs.messages.empty());
        EXPECT_NE(window->currentPage(), Page::Progress);
        EXPECT_TRUE(archiver.lines.empty());
    }
}

// A signal caught while the program starts (it waits until the window can
// act on it) ends the start before any run: unattended with status 2 and
// its line, attended the window closes as with Exit; the work files go.
TEST_F(StartUp, ASignalOfTheStartEndsItBeforeAnyRun)
{
    const std::string complete = completeScript();
    beforeStartUp = [this](MainWindow& w) {
        makeWorkFiles();
        w.setStopSignalCheck([&w] { w.stopBySignal("SIGHUP"); });
    };
    const struct {
        std::string line;
        int status;
        std::string reason;
    } cases[] = {
        {"!" + complete, kExitRunFailed, "the run was aborted by SIGHUP before it began"},
        {"$" + complete, kExitRunFailed, "the run was aborted by SIGHUP before it began"},
        {complete, -1, ""},
        {"", -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        endStatus = -1;
        endReason.clear();
        start(c.line);
        EXPECT_EQ(endStatus, c.status);
        EXPECT_EQ(endReason, c.reason);
        EXPECT_TRUE(archiver.lines.empty()) << "no run began";
        if (c.status == -1) {
            EXPECT_TRUE(window->hasEnded()) << "the window closed";
        }
        for (const char* name : {"skip.txt", "size.txt", "archiver.txt", "archiver-errors.txt"})
            EXPECT_FALSE(inProgram(name)) << name;
    }
}

// The command line's archiver is chosen before the script loads, and the
// script, which holds no such choice, leaves it: the window shows it, an
// unattended run uses it.
TEST_F(StartUp, TheArchiverOfTheCommandLineIsTheStartsChoice)
{
    const std::string script = completeScript();
    start(script);
    EXPECT_TRUE(part<QRadioButton>(zipPage(*window), "rarOption")->isChecked()) << "rar by default";

    archiverOption = Archiver::Ace;
    start(script);
    EXPECT_EQ(window->job().archiver(), Archiver::Ace);
    EXPECT_TRUE(part<QRadioButton>(zipPage(*window), "aceOption")->isChecked());

    archiver.writes({"demo.ace"});
    start("!" + script);
    ASSERT_EQ(archiver.lines.size(), 1u);
    EXPECT_EQ(archiver.lines[0].rfind("ace a ", 0), 0u) << archiver.lines[0];
}

TEST_F(StartUp, ShutDownDeletesTheWorkFilesInTheProgramFolder)
{
    start("");
    makeWorkFiles();
    window->close();
    EXPECT_TRUE(window->hasEnded());
    for (const char* name : {"skip.txt", "size.txt", "~zarvo.diz", "archiver.txt", "archiver-errors.txt", "work"})
        EXPECT_FALSE(inProgram(name)) << name;
    for (const char* name : {"keep.txt", "Zarvo32.ini", "file_id.diz", "rel.nfo"})
        EXPECT_TRUE(inProgram(name)) << name;
}

TEST_F(StartUp, ExitStopsAZipOperationFirstThenCloses)
{
    start("");
    makeWorkFiles();
    zipWriter.windowEnded = [this] { return window->hasEnded(); };
    windowAction(*window, "exitAction")->trigger();
    EXPECT_EQ(zipWriter.aborts, 1);
    ASSERT_TRUE(zipWriter.endedAtAbort.has_value());
    EXPECT_FALSE(*zipWriter.endedAtAbort) << "the zip operation stops before the window closes";
    EXPECT_TRUE(window->hasEnded());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(inProgram("skip.txt"));
}

// The open copy runs in a thread of its own here, so that this start can
// wait for its answer. Whatever happens, this start ends without a script
// of its own and without touching the files they share.
TEST_F(StartUp, ASecondStartHandsOverOrSaysWhyItEnds)
{
    const std::string script = completeScript();
    const std::string notOpened = "; " + script + " was not opened";
    const std::string using_ = anotherCopy() + " is using " + sharedFolder();
    const std::string running = anotherCopy() + " is running a job in " + sharedFolder();
    const struct {
        std::string commandLine;
        CopyActivity open;
        int raised;
        bool opened;
        int status; // -1: ended quietly after handing over
        std::string reason;
    } cases[] = {
        {"", CopyActivity::Idle, 1, false, -1, ""},
        {"", CopyActivity::Running, 1, false, -1, ""},
        {"", CopyActivity::Unattended, 0, false, kExitAnotherCopy, running},
        {script, CopyActivity::Idle, 0, true, -1, ""},
        {script, CopyActivity::Running, 0, false, kExitAnotherCopy, running + notOpened},
        {script, CopyActivity::Busy, 0, false, kExitAnotherCopy, using_ + notOpened},
        {script, CopyActivity::Unattended, 0, false, kExitAnotherCopy, running + notOpened},
        {"!" + script, CopyActivity::Idle, 0, false, kExitAnotherCopy, using_},
        {"$" + script, CopyActivity::Running, 0, false, kExitAnotherCopy, running},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.commandLine + " / " + ActivityWord(c.open));
        OpenCopyThread open(places.writableDir(), c.open);
        ASSERT_TRUE(open.startListening());
        SingleInstance second(places.writableDir());
        ASSERT_TRUE(second.anotherWasRunning());
        dir.file("program/skip.txt", "the open copy's");
        endStatus = -1;
        endReason.clear();

        start(c.commandLine, &second);

        // The open copy carries a request out after its answer.
        EXPECT_TRUE(QTest::qWaitFor([&] { return open.raised() == c.raised; }));
        EXPECT_TRUE(QTest::qWaitFor([&] { return open.opened().size() == (c.opened ? 1u : 0u); }));
        if (c.opened) {
            EXPECT_EQ(open.opened().at(0), script);
        }
        EXPECT_EQ(endStatus, c.status);
        EXPECT_EQ(endReason, c.reason);
        ASSERT_TRUE(window);
        EXPECT_TRUE(window->hasEnded());
        EXPECT_FALSE(window->isVisible());
        EXPECT_EQ(window->job().sourcePath(), "") << "no script is loaded here";
        EXPECT_TRUE(inProgram("skip.txt"));
        EXPECT_TRUE(archiver.lines.empty());
    }
}

TEST_F(StartUp, ARelativeScriptPathIsHandedOverFromTheFolderOfTheStart)
{
    const std::string script = completeScript();
    OpenCopyThread open(places.writableDir(), CopyActivity::Idle);
    ASSERT_TRUE(open.startListening());
    SingleInstance second(places.writableDir());
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(dir.path() / "work");
    start("job.rip", &second);
    std::filesystem::current_path(before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return open.opened().size() == 1u; }));
    EXPECT_EQ(open.opened(), std::vector<std::string>{script});
    EXPECT_EQ(endStatus, -1);
}

// A job folder's script keeps its relative paths: the window shows them as
// written, uses them from the script's folder (a file manager starts the
// program in the user's home folder), and saves the same script beside it.
TEST_F(StartUp, AScriptOfRelativePathsIsSavedAsItWasWritten)
{
    const std::filesystem::path jobs = dir.path() / "jobA";
    FixedClock clock(1998, 9, 5);
    ASSERT_TRUE(WriteScript(RelativeJobIn(dir, "jobA"), jobs / "job.rip", clock));
    places.startFolder = dir.folder("home");
    start("../jobA/job.rip");
    ASSERT_TRUE(window->state().session.jobComplete);
    EXPECT_EQ(window->state().source.sizeText.rfind("12 bytes", 0), 0u) << window->state().source.sizeText;
    EXPECT_EQ(part<BevelPanel>(sourcePage(*window), "sourcePanel")->text(), "src");
    enter(part<BevelPanel>(sourcePage(*window), "sourcePanel"));
    EXPECT_EQ(part<BevelPanel>(sourcePage(*window), "sourcePanel")->toolTip().toStdString(), (jobs / "src").string());
    EXPECT_EQ(part<QPlainTextEdit>(skipPage(*window), "skipListEdit")->toPlainText(), "src/skip.me\n");

    const std::string saved = (jobs / "saved.rip").string();
    dialogs.answerFile(saved);
    windowAction(*window, "saveScriptAction")->trigger();
    auto before = readLines(jobs / "job.rip");
    auto after = readLines(saved);
    ASSERT_TRUE(before && after);
    ASSERT_FALSE(before->empty());
    before->erase(before->begin());
    after->erase(after->begin());
    EXPECT_EQ(*after, *before) << "the same script from line 2 on";
}

// "cd jobB && zarvo32 rel.rip" with the window open elsewhere: the script
// path is taken from jobB, its paths from its own folder.
TEST_F(StartUp, AHandedOverScriptResolvesFromTheFolderOfTheStartThatHandedItOver)
{
    places.startFolder = dir.folder("elsewhere");
    SingleInstance first(places.writableDir());
    start("", &first);
    ASSERT_TRUE(first.listening());
    const std::filesystem::path jobB = dir.path() / "jobB";
    FixedClock clock(1998, 9, 5);
    ASSERT_TRUE(WriteScript(RelativeJobIn(dir, "jobB"), jobB / "rel.rip", clock));

    SingleInstance later(places.writableDir());
    const HandOver handOver = HandOverFor(ParseCommandLine("rel.rip"), jobB);
    ASSERT_TRUE(AskWhileHandlingEvents(later, handOver).done);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->state().session.scriptPath == (jobB / "rel.rip").string(); }));
    EXPECT_TRUE(window->state().session.jobComplete);
    EXPECT_EQ(window->state().source.sizeText.rfind("12 bytes", 0), 0u) << window->state().source.sizeText;
    EXPECT_EQ(window->job().sourcePath(), "src");
    enter(part<BevelPanel>(nfoPage(*window), "extraPanel"));
    EXPECT_EQ(part<BevelPanel>(nfoPage(*window), "extraPanel")->toolTip().toStdString(), (jobB / "extra.txt").string());

    // The run takes the job with its folder.
    std::optional<std::string> skipFile;
    archiver.writes({"demo.part1.rar"});
    archiver.whileRunning = [&] { skipFile = readBytes(places.skipFile()); };
    window->startRun();
    ASSERT_EQ(archiver.lines.size(), 1u);
    EXPECT_NE(archiver.lines[0].find(" \"" + (jobB / "src").string() + "\""), std::string::npos) << archiver.lines[0];
    EXPECT_EQ(skipFile, (jobB / "src/skip.me").string() + "\r\n\r\n");
    EXPECT_EQ(window->job().sourcePath(), "src") << "the panel shows the path as written again";

    // A script opened next takes its paths from its own folder.
    FixedClock nextDay(1998, 9, 6);
    ASSERT_TRUE(WriteScript(RelativeJobIn(dir, "elsewhere"), places.startFolder / "own.rip", nextDay));
    dialogs.answerFile((places.startFolder / "own.rip").string());
    windowAction(*window, "openScriptAction")->trigger();
    EXPECT_TRUE(window->state().session.jobComplete);
    enter(part<BevelPanel>(sourcePage(*window), "sourcePanel"));
    EXPECT_EQ(part<BevelPanel>(sourcePage(*window), "sourcePanel")->toolTip().toStdString(),
              (places.startFolder / "src").string());
    EXPECT_TRUE(dialogs.messages.empty());
}

// File › Open script... with the handed-over path instead of the dialog's.
TEST_F(StartUp, AnOpenWindowLoadsTheScriptOfALaterStart)
{
    SingleInstance first(places.writableDir());
    start("", &first);
    ASSERT_TRUE(first.listening());
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(window->activity(), CopyActivity::Idle);
    window->job().setSkipList("left from before\r\n");
    const std::string script = completeScript();

    SingleInstance later(places.writableDir());
    ASSERT_TRUE(later.anotherWasRunning());
    const OpenCopyAnswer answer = AskWhileHandlingEvents(later, {HandOver::Request::Open, script});
    EXPECT_EQ(answer.pid, QCoreApplication::applicationPid());
    EXPECT_EQ(answer.activity, CopyActivity::Idle);
    EXPECT_TRUE(answer.done);

    EXPECT_TRUE(QTest::qWaitFor([&] { return window->state().session.scriptPath == script; }));
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - job.rip");
    EXPECT_EQ(window->job().archiveName(), "demo");
    EXPECT_EQ(window->job().skipList(), "") << "emptied as an open empties it";
    EXPECT_TRUE(window->state().session.jobComplete);
    EXPECT_EQ(part<QLabel>(sourcePage(*window), "sourceSizeLabel")->text().toStdString(),
              window->state().source.sizeText);
    // The edited skip list was asked about (and let go) before the open.
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages.at(0).text, "Save changes to the job?");
    dialogs.messages.clear();

    // A broken script says so, as an open through the menu does.
    const std::string broken = dir.file("work/bad.rip", "only a header\r\n").string();
    EXPECT_TRUE(AskWhileHandlingEvents(later, {HandOver::Request::Open, broken}).done);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dialogs.messages.size() == 1u; }));
    EXPECT_EQ(dialogs.messages.at(0).text,
              "Error in Zarvo script\nError in script \"" + broken + "\": line 2: the script ends early");
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - bad.rip*") << "a job half read is held by no script";
    EXPECT_EQ(endStatus, -1);
}

// The run's archiver stage is where the window waits longest.
TEST_F(StartUp, AWindowInARunTakesNoScriptButComesToTheFront)
{
    SingleInstance first(places.writableDir());
    start(completeScript(), &first);
    PackagingJob other = CompleteJobIn(dir);
    other.setArchiveName("other");
    FixedClock clock(1998, 9, 5);
    ASSERT_TRUE(WriteScript(other, w("other.rip"), clock));

    SingleInstance later(places.writableDir());
    OpenCopyAnswer open, raise;
    bool minimizedBeforeRaise = false, minimizedAfterRaise = true;
    archiver.writes({"demo.part1.rar"});
    archiver.whileRunning = [&] {
        open = AskWhileHandlingEvents(later, {HandOver::Request::Open, w("other.rip")});
        minimizedBeforeRaise = window->isMinimized();
        raise = AskWhileHandlingEvents(later, {HandOver::Request::Raise, {}});
        minimizedAfterRaise = window->isMinimized();
    };
    window->startRun();
    ASSERT_EQ(archiver.lines.size(), 1u);
    EXPECT_TRUE(minimizedBeforeRaise);
    EXPECT_FALSE(minimizedAfterRaise);
    EXPECT_EQ(open.activity, CopyActivity::Running);
    EXPECT_FALSE(open.done);
    EXPECT_EQ(raise.activity, CopyActivity::Running);
    EXPECT_TRUE(raise.done);
    EXPECT_EQ(window->job().archiveName(), "demo");
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - job.rip");
    EXPECT_EQ(window->activity(), CopyActivity::Idle) << "the run has ended";
}

TEST_F(StartUp, AnUnattendedRunIsNeitherBroughtUpNorGivenAScript)
{
    SingleInstance first(places.writableDir());
    SingleInstance later(places.writableDir());
    ASSERT_TRUE(later.anotherWasRunning());
    const std::string script = completeScript();
    PackagingJob other = CompleteJobIn(dir);
    other.setArchiveName("other");
    FixedClock clock(1998, 9, 5);
    ASSERT_TRUE(WriteScript(other, w("other.rip"), clock));

    OpenCopyAnswer raise, open;
    bool minimizedBeforeRaise = false, minimizedAfterRaise = false;
    archiver.writes({"demo.part1.rar"});
    archiver.whileRunning = [&] {
        minimizedBeforeRaise = window->isMinimized();
        raise = AskWhileHandlingEvents(later, {HandOver::Request::Raise, {}});
        minimizedAfterRaise = window->isMinimized();
        open = AskWhileHandlingEvents(later, {HandOver::Request::Open, w("other.rip")});
    };
    start("!" + script, &first);
    ASSERT_EQ(archiver.lines.size(), 1u);
    for (const OpenCopyAnswer& a : {raise, open}) {
        EXPECT_EQ(a.activity, CopyActivity::Unattended);
        EXPECT_FALSE(a.done);
    }
    EXPECT_TRUE(minimizedBeforeRaise);
    EXPECT_TRUE(minimizedAfterRaise);
    EXPECT_EQ(window->job().archiveName(), "demo");
    EXPECT_EQ(window->state().session.scriptPath, script);
    const SecondStartEnd plain =
        EndOfSecondStart(ParseCommandLine(""), {HandOver::Request::Raise, {}}, raise, later.folder());
    EXPECT_FALSE(plain.handedOver);
    EXPECT_EQ(plain.reason, anotherCopy() + " is running a job in " + sharedFolder());
    EXPECT_EQ(endStatus, -1) << "the run itself completed: " << endReason;
}

// Nobody answers the box of the limit in an unattended run: it ends by
// itself, before the archiver.
TEST_F(StartUp, AnUnattendedRunOverTheVolumeLimitEndsByItself)
{
    PackagingJob job = CompleteJobIn(dir);
    const auto image = dir.file("work/big.iso");
    // Sparse: 1,200 volumes of 500,000 bytes.
    std::filesystem::resize_file(image, 600000000);
    job.setSourcePath(image.string());
    job.setVolumeSize(1);
    FixedClock clock(1998, 9, 5);
    ASSERT_TRUE(WriteScript(job, w("big.rip"), clock));

    start("!" + w("big.rip"));
    EXPECT_EQ(endStatus, kExitJobIncomplete);
    EXPECT_NE(endReason.find("more than 999 files"), std::string::npos) << endReason;
    EXPECT_NE(endReason.find("1200"), std::string::npos) << endReason;
    EXPECT_TRUE(dialogs.messages.empty());
    EXPECT_TRUE(archiver.lines.empty());
}

TEST_F(StartUp, TheFirstCopyIsNotASecondOne)
{
    SingleInstance first(places.writableDir());
    EXPECT_FALSE(first.anotherWasRunning());
    start("", &first);
    EXPECT_TRUE(window->isVisible());
    makeWorkFiles();
    window->close();
    EXPECT_FALSE(inProgram("skip.txt"));
}

TEST_F(StartUp, AProgramInARootFolderIsRefusedAndDeletesNothing)
{
    // Made without the splash window, which would write its settings there.
    // The work files of such a copy live in its data folder; whatever they
    // are, the refused copy leaves them to the install that owns them.
    places.programDir = "/";
    places.dataDir = dir.folder("data");
    const char* const workFiles[] = {"skip.txt",   "size.txt",     "file_id.diz",
                                     "~zarvo.diz", "archiver.txt", "archiver-errors.txt"};
    for (const char* name : workFiles)
        dir.file(std::string("data/") + name, "x");
    for (const std::string line : {"", "!job.rip"}) {
        SCOPED_TRACE(line);
        dialogs.messages.clear();
        window = std::make_unique<MainWindow>(
            places, ShellPorts{&dialogs, &sound, &launcher, &drives, nullptr, nullptr, nullptr});
        window->setEndProgramHook([this](int status, std::string reason) {
            endStatus = status;
            endReason = std::move(reason);
        });
        window->show();
        window->startUp(line);
        EXPECT_TRUE(window->hasEnded());
        EXPECT_FALSE(window->isVisible());
        if (line.empty()) {
            ASSERT_EQ(dialogs.messages.size(), 1u);
            EXPECT_EQ(dialogs.messages[0],
                      errorMessage("Zarvo32 can not be run from\r\na root directory, please reinstall.", Icon::Stop));
            EXPECT_EQ(endStatus, -1);
        } else {
            // Unattended, nobody would answer the box.
            EXPECT_TRUE(dialogs.messages.empty());
            EXPECT_EQ(endStatus, kExitJobIncomplete);
            EXPECT_EQ(endReason, "Zarvo32 can not be run from a root directory, please reinstall.");
        }
        for (const char* name : workFiles)
            EXPECT_TRUE(std::filesystem::exists(places.dataDir / name)) << name;
    }
}
