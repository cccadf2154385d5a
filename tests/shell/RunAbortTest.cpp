// Abort, Exit and the stop signals through the window: wherever they land
// in a run, the run stops there and nothing of it goes on afterwards.

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>

#include <unistd.h>

#include "GapWriter.h"
#include "MainWindowFixture.h"
#include "PseudoTerminal.h"
#include "ScriptedArchiver.h"
#include "SourceTree.h"
#include "ZipContents.h"
#include "platform/PosixProcessRunner.h"
#include "run/RunEndings.h"
#include "shell/ListBar.h"
#include "zip/ParallelZipWriter.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// A window of its own for every attempt (Exit closes it), with the zip
// writer's gaps open to the test and a stand-in archiver.
class RunAbort : public ::testing::Test {
protected:
    void SetUp() override
    {
        places.programDir = dir.folder("program");
        places.homeDir = dir.folder("home");
        drives.driveList = {places.homeDir.string()};
        archiver.action = [this](const std::string& cmdline) {
            workFolder = ArchiveFolderOf(cmdline);
            writeNoiseFile(workFolder / "demo.part1.rar", 1440000, 1);
            writeNoiseFile(workFolder / "demo.part2.rar", 300000, 2);
        };
    }

    void openWindow(ProcessRunner& processes)
    {
        window = std::make_unique<MainWindow>(
            places, ShellPorts{&dialogs, &sound, &launcher, &drives, &processes, &gaps, nullptr});
        window->setEndProgramHook([this](int status, std::string reason) {
            endStatus = status;
            endReason = std::move(reason);
        });
        PackagingJob& job = window->job();
        job.setSourcePath(dir.folder("source/demo").string());
        job.setDizPath(dir.file("user/file_id.diz", "DEMO\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        job.setZipFolder(dir.folder("zips").string());
        job.setArchiveName("demo");
        job.setVolumeSize(3);
        job.setWorkDrive(dir.folder("drive").string());
        window->state().source.sizeMB = 1.7f;
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    void clickZarvo() { QTest::mouseClick(listBar(*window)->itemButton("Zarvo!"), Qt::LeftButton); }
    static void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // A clean slate between attempts: no zips, no work folder, no work files.
    void clearAll()
    {
        for (const char* folder : {"zips", "drive", "program"}) {
            fs::remove_all(dir.path() / folder);
            fs::create_directories(dir.path() / folder);
        }
        gaps.operations.clear();
        gaps.inGap = nullptr;
        archiver.whileRunning = nullptr;
    }

    std::vector<std::string> zipNames() const { return FileNamesIn(dir.path() / "zips"); }
    std::vector<std::string> workFiles() const { return FileNamesIn(places.programDir); }

    TempDir dir;
    ProgramPlaces places;
    ScriptedDialogs dialogs;
    RecordingSound sound;
    RecordingLauncher launcher;
    FixedDriveInfo drives;
    ScriptedArchiver archiver;
    ParallelZipWriter writer;
    GapWriter gaps{writer};
    std::unique_ptr<MainWindow> window;
    fs::path workFolder;
    int endStatus = -1;
    std::string endReason;
};

TEST_F(RunAbort, AbortAndExitInEveryGapOfTheZipStageStopTheRunThere)
{
    // A run left alone: two zips, a gap before and after each.
    openWindow(archiver);
    int gapCount = 0;
    gaps.inGap = [&] { ++gapCount; };
    clickZarvo();
    ASSERT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Ripping complete");
    ASSERT_EQ(gapCount, 2 * 2);

    struct Way {
        const char* name;
        std::function<void()> stop;
        bool closes;
    };
    const Way ways[] = {
        {"Abort", [this] { click(part<QPushButton>(progressPage(*window), "abortButton")); }, false},
        {"Exit", [this] { click(part<QPushButton>(progressPage(*window), "exitButton")); }, true},
        {"File > Exit", [this] { windowAction(*window, "exitAction")->trigger(); }, true},
        {"the close box", [this] { window->close(); }, true},
    };
    for (const Way& way : ways) {
        for (int target = 1; target <= gapCount; ++target) {
            SCOPED_TRACE(std::string(way.name) + " in gap " + std::to_string(target));
            clearAll();
            openWindow(archiver);
            int gap = 0;
            size_t operationsAtClick = 0;
            int zipAtClick = 0;
            gaps.inGap = [&] {
                if (++gap != target)
                    return;
                zipAtClick = window->state().run.zipIndex;
                way.stop();
                operationsAtClick = gaps.operations.size();
            };
            clickZarvo();

            EXPECT_EQ(gaps.operations.size(), operationsAtClick) << "the run went on after the click";
            // A zip written whole before the click stays; its volume goes
            // only if the run got that far.
            const bool afterItsWrite = target % 2 == 0;
            std::vector<std::string> finished;
            for (int k = 1; k < zipAtClick + (afterItsWrite ? 1 : 0); ++k)
                finished.push_back("demo0" + std::to_string(k) + ".zip");
            EXPECT_EQ(zipNames(), finished);
            EXPECT_EQ(VolumesIn(workFolder).size(), 2u - (zipAtClick - 1));
            if (way.closes) {
                EXPECT_TRUE(window->hasEnded());
                EXPECT_TRUE(workFiles().empty()) << "the work files are not written again after the window closed";
            } else {
                EXPECT_FALSE(window->hasEnded());
                EXPECT_TRUE(listBar(*window)->isEnabled());
                // No reason after a click; where the volumes not zipped are.
                EXPECT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Aborted");
                EXPECT_EQ(part<HintLabel>(progressPage(*window), "hintLabel")->text().toStdString(),
                          VolumesRemainText(workFolder));
                EXPECT_EQ(part<QLabel>(progressPage(*window), "zipNameLabel")->text(), "");
            }
            EXPECT_EQ(endStatus, -1);
        }
    }

    // The abort of the last attempt is forgotten by the next run.
    clearAll();
    openWindow(archiver);
    clickZarvo();
    EXPECT_EQ(zipNames(), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
}

TEST_F(RunAbort, ExitOrTheCloseBoxWhileTheArchiverRunsStopsItAndNothingFollows)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "the close box" : "Exit");
        clearAll();
        openWindow(archiver);
        archiver.whileRunning = [&] {
            if (closeBox)
                window->close();
            else
                click(part<QPushButton>(progressPage(*window), "exitButton"));
        };
        clickZarvo();
        EXPECT_TRUE(window->hasEnded());
        EXPECT_TRUE(gaps.operations.empty()) << "no zip is begun";
        EXPECT_TRUE(zipNames().empty());
        // The finished volume stays; the one it was writing goes.
        EXPECT_EQ(VolumesIn(workFolder), std::vector<std::string>{"demo.part1.rar"});
        EXPECT_TRUE(workFiles().empty());
    }
}

// The window is responsive while the archiver runs, but the job it runs is
// not swapped for another script's.
TEST_F(RunAbort, NoScriptIsOpenedWhileARunGoesOn)
{
    openWindow(archiver);
    const std::string other = (dir.path() / "other.rip").string();
    dialogs.answerFile(other);
    archiver.whileRunning = [&] { windowAction(*window, "openScriptAction")->trigger(); };
    clickZarvo();
    EXPECT_TRUE(dialogs.fileRequests.empty()) << "no open dialog during the run";
    EXPECT_EQ(window->state().session.scriptPath, "");
    EXPECT_EQ(zipNames(), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));

    archiver.whileRunning = nullptr;
    windowAction(*window, "openScriptAction")->trigger();
    ASSERT_EQ(dialogs.fileRequests.size(), 1u) << "after the run it opens again";
}

// The real wait: the window handles its events while the archiver runs, and
// Abort stops a real process half way through a volume.
TEST_F(RunAbort, TheWindowStaysResponsiveWhileTheArchiverRunsAndAbortStopsIt)
{
    const fs::path fake = fs::path(ZARVO_TEST_DOUBLES_DIR) / "fake_archiver";
    fs::create_symlink(fake, places.programDir / "rar");
    writeNoiseFile(dir.path() / "source/demo/data.bin", 2600000, 7);
    qputenv("FAKE_ARCHIVER_PAUSE_MS", "200");
    PosixProcessRunner processes(places.programDir);
    openWindow(processes);
    window->job().setVolumeSize(1); // 500,000 bytes: six volumes

    // The drive list may have put the work drive back to the home folder.
    const fs::path work = fs::path(window->job().workDrive()) / "Zarvo001";
    bool clicked = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (!clicked && fs::exists(work) && FileNamesIn(work).size() >= 2) {
            clicked = true;
            click(part<QPushButton>(progressPage(*window), "abortButton"));
        }
    });
    poll.start(10);
    clickZarvo();
    poll.stop();
    qunsetenv("FAKE_ARCHIVER_PAUSE_MS");

    ASSERT_TRUE(clicked) << "the window handled no event while the archiver ran";
    EXPECT_EQ(part<QLabel>(progressPage(*window), "currentFileLabel")->text(), "Aborted");
    EXPECT_TRUE(zipNames().empty());
    const auto left = VolumesIn(work);
    ASSERT_FALSE(left.empty());
    EXPECT_LT(left.size(), 6u) << "stopped before the end";
    for (const auto& name : left)
        EXPECT_EQ(fs::file_size(work / name), 500000u) << name << " is half-written";
    EXPECT_TRUE(listBar(*window)->isEnabled());
    EXPECT_FALSE(window->isMinimized());
}

// SIGTERM and SIGINT act as Exit: attended the window closes; unattended the
// program ends with the failure status and the reason.
TEST_F(RunAbort, AStopSignalActsAsExit)
{
    struct Case {
        LaunchMode mode;
        bool duringRun;
    };
    for (const Case c : {Case{LaunchMode::Interactive, true}, Case{LaunchMode::Interactive, false},
                         Case{LaunchMode::Unattended, true}, Case{LaunchMode::Unattended, false}}) {
        SCOPED_TRACE(std::string(isUnattended(c.mode) ? "unattended" : "attended") +
                     (c.duringRun ? ", during the archiver" : ", idle"));
        clearAll();
        endStatus = -1;
        endReason.clear();
        openWindow(archiver);
        window->state().session.launchMode = c.mode;
        if (c.duringRun) {
            archiver.whileRunning = [&] { window->stopBySignal("SIGTERM"); };
            window->startRun();
            EXPECT_TRUE(gaps.operations.empty());
            EXPECT_EQ(VolumesIn(workFolder), std::vector<std::string>{"demo.part1.rar"});
        } else {
            window->stopBySignal("SIGINT");
        }
        if (isUnattended(c.mode)) {
            EXPECT_EQ(endStatus, 2);
            EXPECT_EQ(endReason, c.duringRun
                                     ? "the run was aborted by SIGTERM; 1 volume remains in " + workFolder.string()
                                     : "the run was aborted by SIGINT before it began");
        } else {
            EXPECT_TRUE(window->hasEnded());
            EXPECT_EQ(endStatus, -1);
        }
        // No run starts once a signal asked the program to end.
        archiver.lines.clear();
        window->startRun();
        EXPECT_TRUE(archiver.lines.empty());
    }
}

// The progress line is the unattended run's: a run in the window writes
// nothing on standard error, also where that is a terminal.
TEST_F(RunAbort, OnlyAnUnattendedRunDrawsItsProgressOnTheTerminal)
{
    PseudoTerminal terminal(80);
    if (!terminal.opened())
        GTEST_SKIP() << terminal.why();
    for (const LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
        SCOPED_TRACE(isUnattended(mode) ? "unattended" : "attended");
        clearAll();
        openWindow(archiver);
        window->state().session.launchMode = mode;
        const int errors = ::dup(2);
        ASSERT_GE(errors, 0);
        ::dup2(terminal.terminal(), 2);
        window->startRun();
        ::dup2(errors, 2);
        ::close(errors);
        EXPECT_EQ(zipNames(), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
        const std::string written = terminal.written();
        if (isUnattended(mode)) {
            EXPECT_TRUE(written.starts_with("\rzarvo32: no volume yet, 0 zips named, 0:00\x1b[K")) << written;
            EXPECT_TRUE(written.ends_with("\r\x1b[K")) << "the line stays on the terminal: " << written;
        } else {
            EXPECT_EQ(written.find("zarvo32: "), std::string::npos) << written;
        }
    }
}

} // namespace
