#include <QAction>
#include <QLabel>
#include <QScreen>
#include <QTest>
#include <gtest/gtest.h>

#include "CompleteJob.h"
#include "Fakes.h"
#include "TempDir.h"
#include "job/ScriptFile.h"
#include "platform/SingleInstance.h"
#include "platform/TextFile.h"
#include "platform/ZipWriter.h"
#include "run/RunEndings.h"
#include "shell/Form1.h"
#include "shell/Form3.h"
#include "shell/Marquee.h"

using namespace zarvo;

namespace {

class AbortRecordingZipWriter : public ZipWriter {
public:
    void setCompressionLevel(int) override {}
    ZipWriteResult write(const ZipRequest&, const ZipEvents&) override { return {}; }
    void removeUnfinished(const std::string&, const std::function<bool(const std::string&)>&) override {}
    void requestAbort() override { ++aborts; }
    int aborts = 0;
};

// A main window made the way the program makes it: through the splash
// window's start sequence, with the command line given.
class StartUp : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The single-instance socket lives in this test's own folder.
        qputenv("TMPDIR", dir.folder("tmp").string().c_str());
        places.programDir = dir.folder("program");
        places.homeDir = dir.folder("home");
        dir.file("program/Zarvo32.ini", "Vers=v3.15\r\n\r\n\r\n");
        drives.setFree(places.homeDir.string(), 523000000);
    }

    void TearDown() override { qunsetenv("TMPDIR"); }

    void start(const std::string& commandLine, SingleInstance* instance = nullptr)
    {
        splash = std::make_unique<Form3>(places, &sound);
        splash->start([&](const JobState& settings) -> QWidget* {
            window = std::make_unique<Form1>(
                places, ShellPorts{&dialogs, &sound, &launcher, &drives, nullptr, &zipWriter, nullptr});
            window->setEndProgramHook([this](int status, std::string reason) {
                endStatus = status;
                endReason = std::move(reason);
            });
            window->state().zipCommentPath = settings.zipCommentPath;
            window->setSingleInstance(instance);
            window->setCloseSplash([this] {
                splashClosedBeforeLoad = window->job().archiveName().empty();
                splash->hide();
            });
            window->startUp(commandLine);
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

    void makeWorkFiles()
    {
        for (const char* name : {"skip.txt", "size.txt", "file_id.diz", "~zarvo.diz", "rel.nfo", "keep.txt"})
            dir.file(std::string("program/") + name, "x");
        window->state().nfoFileName = "rel.nfo";
    }

    bool inProgram(const char* name) const { return std::filesystem::exists(places.programDir / name); }

    TempDir dir;
    ProgramPlaces places;
    ScriptedDialogs dialogs;
    RecordingSound sound;
    RecordingLauncher launcher;
    FixedDriveInfo drives;
    AbortRecordingZipWriter zipWriter;
    std::unique_ptr<Form3> splash;
    std::unique_ptr<Form1> window;
    int endStatus = -1;
    std::string endReason;
    bool splashClosedBeforeLoad = false;
};

} // namespace

TEST_F(StartUp, WithoutACommandLineTheWindowIsPreparedAndShown)
{
    start("");
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(window->windowTitle(), "Zarvo32");
    EXPECT_EQ(window->state().launchMode, LaunchMode::Interactive);
    EXPECT_EQ(window->state().scriptPath, "");
    EXPECT_EQ(window->currentPage(), Page::Source);
    EXPECT_EQ(window->control<Marquee>("PVMarquee1")->text(), "Zarvo32 v3.15   <IMG 1>");
    EXPECT_EQ(window->job().workDrive(), places.homeDir.string());
    EXPECT_EQ(window->control<QLabel>("Label13")->text(), "Free space on - \n 523 Meg.");
    EXPECT_EQ(window->control<QLabel>("Label9")->toolTip(), "Total source size");
    EXPECT_EQ(window->control<QLabel>("Label13")->toolTip(), "Drive free space");
    EXPECT_EQ(window->job().compression(), 3);
    EXPECT_FALSE(window->action("zheader")->isChecked());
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
    EXPECT_TRUE(window->action("zheader")->isChecked());
    EXPECT_TRUE(window->state().zipCommentOn);

    std::filesystem::remove(comment);
    start("");
    EXPECT_FALSE(window->action("zheader")->isChecked());
}

TEST_F(StartUp, APlainPathLoadsTheJobAndRunsNothing)
{
    const std::string script = completeScript();
    start(script);
    ASSERT_TRUE(window);
    EXPECT_TRUE(splashClosedBeforeLoad) << "the splash closes before the script loads";
    EXPECT_FALSE(splash->isVisible());
    EXPECT_EQ(window->windowTitle(), "Zarvo32 - job.rip");
    EXPECT_EQ(window->state().launchMode, LaunchMode::Interactive);
    EXPECT_TRUE(window->state().jobComplete);
    EXPECT_EQ(window->job().archiveName(), "demo");
    EXPECT_EQ(window->currentPage(), Page::Source);
    EXPECT_NE(window->currentPage(), Page::Progress);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(endStatus, -1);
    EXPECT_TRUE(std::filesystem::is_empty(w("zips")));
}

TEST_F(StartUp, APlainPathToAnIncompleteJobShowsItsPage)
{
    start(completeScript("gone.nfo"));
    EXPECT_EQ(window->currentPage(), Page::Nfo);
    EXPECT_FALSE(window->state().jobComplete);
    EXPECT_EQ(endStatus, -1);
}

TEST_F(StartUp, APlainPathToABrokenScriptSaysSo)
{
    start(dir.file("bad.rip", "only a header\r\n").string());
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text, "Error in Zarvo script");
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
        EXPECT_TRUE(std::filesystem::is_empty(w("zips")));
    }
}

TEST_F(StartUp, ShutDownDeletesTheWorkFilesInTheProgramFolder)
{
    start("");
    makeWorkFiles();
    window->close();
    EXPECT_TRUE(window->hasEnded());
    for (const char* name : {"skip.txt", "size.txt", "file_id.diz", "~zarvo.diz", "rel.nfo"})
        EXPECT_FALSE(inProgram(name)) << name;
    EXPECT_TRUE(inProgram("keep.txt"));
    EXPECT_TRUE(inProgram("Zarvo32.ini"));
}

TEST_F(StartUp, ExitStopsAZipOperationFirstThenCloses)
{
    start("");
    makeWorkFiles();
    window->action("exitm")->trigger();
    EXPECT_EQ(zipWriter.aborts, 1);
    EXPECT_TRUE(window->hasEnded());
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(inProgram("skip.txt"));
}

TEST_F(StartUp, ASecondCopyRaisesTheRunningOneAndTouchesNothing)
{
    SingleInstance running;
    ASSERT_FALSE(running.anotherWasRunning());
    int raised = 0;
    running.setRaiseHandler([&] { ++raised; });

    SingleInstance second;
    ASSERT_TRUE(second.anotherWasRunning());
    dir.file("program/skip.txt", "x");
    start(completeScript(), &second);

    EXPECT_TRUE(QTest::qWaitFor([&] { return raised == 1; }, 3000));
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->hasEnded());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(inProgram("skip.txt"));
    EXPECT_EQ(window->job().sourcePath(), "") << "no script is loaded";
    EXPECT_EQ(endStatus, -1);
}

TEST_F(StartUp, TheFirstCopyIsNotASecondOne)
{
    SingleInstance first;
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
    places.programDir = "/";
    window = std::make_unique<Form1>(places, ShellPorts{&dialogs, &sound, &launcher, &drives, nullptr, nullptr, nullptr});
    window->show();
    window->startUp("");
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0],
              errorMessage("Zarvo32 can not be run from\r\na root directory, please reinstall.", Icon::Stop));
    EXPECT_TRUE(window->hasEnded());
    EXPECT_FALSE(window->isVisible());
}
