// The progress page from one run to the next: it starts clean, a failure
// reads as one, the archiver stage counts its volumes, and every ending
// gives the window back with its caption.

#include <QFontMetrics>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <regex>

#include "MainWindowFixture.h"
#include "ScriptedArchiver.h"
#include "SourceTree.h"
#include "platform/PosixProcessRunner.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class ProgressPageRun : public MainWindowFixture {
protected:
    ProcessRunner* processRunner() override { return &runner; }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        PackagingJob& job = window->job();
        job.setSourcePath(dir.folder("src").string());
        job.setArchiveName("demo");
        job.setWorkDrive(dir.folder("drive").string());
        job.setDizPath(dir.file("user/file_id.diz", "Demo\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        job.setZipFolder(dir.folder("zips").string());
        runner.action = [this](const std::string& cmdline) {
            work = ArchiveFolderOf(cmdline);
            for (const char* name : {"demo.part1.rar", "demo.part2.rar"})
                writeNoiseFile(work / name, 1000, 1);
        };
    }

    QLabel* label(const char* name) const { return part<QLabel>(progressPage(*window), name); }

    // Everything the page says, for a check that nothing of a run is left.
    std::string pageText() const
    {
        return (label("zipNameLabel")->text() + "|" + label("zipCountLabel")->text() + "|" +
                label("currentFileLabel")->text() + "|" + label("hintLabel")->text())
            .toStdString();
    }

    ScriptedArchiver runner;
    fs::path work;
};

TEST_F(ProgressPageRun, AFailingRunAfterASuccessfulOneShowsOnlyItsFailure)
{
    window->startRun();
    ASSERT_EQ(label("currentFileLabel")->text(), "Ripping complete");
    ASSERT_EQ(label("zipCountLabel")->text(), " 2 of 2");

    // The second run's first zip cannot take its name.
    fs::remove(dir.path() / "zips/demo01.zip");
    dir.folder("zips/demo01.zip");
    dialogs.answerMessage(Button::Ok); // "Overwrite?"
    std::string pageAtStart;
    runner.whileRunning = [&] { pageAtStart = pageText(); };
    window->startRun();

    EXPECT_EQ(pageAtStart, "|||") << "the run began on a clean page";
    EXPECT_EQ(label("currentFileLabel")->text(), "Failed");
    EXPECT_EQ(label("hintLabel")->text().toStdString(),
              "cannot name the finished zip demo01.zip: Is a directory\n2 volumes remain in " + work.string());
    EXPECT_EQ(label("zipNameLabel")->text(), "");
    EXPECT_EQ(label("zipCountLabel")->text(), "");
    EXPECT_EQ(part<QProgressBar>(progressPage(*window), "progressBar")->value(), 0);
    EXPECT_EQ(pageText().find("Ripping complete"), std::string::npos);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_EQ(shownTitle(*window), "Zarvo32*"); // the job no script holds
}

// Done, "Aborted", failed, a missing archiver and a check that refuses: the
// window is back at its normal size with its caption, even when it was
// minimised as the run began.
TEST_F(ProgressPageRun, EveryEndingGivesTheWindowBackWithItsCaption)
{
    struct Case {
        const char* ending;
        std::function<void()> arrange;
        const char* fileLabel;
    };
    const Case cases[] = {
        {"done", [] {}, "Ripping complete"},
        {"no volume", [this] { runner.action = nullptr; }, "Aborted"},
        {"archiver failure",
         [this] {
             runner.exitCode = 1;
             runner.errorOutput = "\nCannot open x\n";
         },
         "Failed"},
        {"archiver missing", [this] { runner.started = false; }, "Aborted"},
        {"refused by a check", [this] { window->job().setZipFolder((dir.file("plain", "x") / "zips").string()); }, ""},
    };
    const auto writeVolumes = runner.action;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        fs::remove_all(dir.path() / "zips");
        fs::create_directories(dir.path() / "zips");
        runner = ScriptedArchiver();
        runner.action = writeVolumes;
        c.arrange();
        dialogs.answerMessage(Button::Ok); // what a refusal asks, if anything
        window->showMinimized();
        window->startRun();
        EXPECT_FALSE(window->isMinimized());
        EXPECT_EQ(shownTitle(*window), "Zarvo32*"); // the job no script holds
        EXPECT_EQ(label("currentFileLabel")->text(), c.fileLabel);
        EXPECT_TRUE(listBar(*window)->isEnabled());
    }
}

// The end of a run says where its files are: the folder with a button
// that opens it, the bar at its end state, Abort off until the next run;
// and a user working in another window hears of it on the desktop.
TEST_F(ProgressPageRun, TheEndPageNamesTheFolderAndANotificationTellsAUserElsewhere)
{
    struct Case {
        const char* ending;
        std::function<void()> arrange;
        bool elsewhere; // the user works in another window meanwhile
        const char* fileLabel;
        bool inWorkFolder; // else the zip folder; with neither, no folder
        bool folderShown;
        int bar;
        const char* pace; // how the share line begins
        std::string notice;
    };
    const fs::path zips = dir.path() / "zips";
    const auto zipCannotTakeItsName = [this, zips] {
        fs::remove(zips / "demo01.zip");
        fs::create_directories(zips / "demo01.zip");
        dialogs.answerMessage(Button::Ok); // "Overwrite?"
    };
    const auto abortWhileTheArchiverRuns = [this] {
        runner.whileRunning = [this] {
            QTest::mouseClick(part<QPushButton>(progressPage(*window), "abortButton"), Qt::LeftButton);
        };
    };
    const std::string failure = "cannot name the finished zip demo01.zip: Is a directory";
    const Case cases[] = {
        {"complete, user elsewhere", [] {}, true, "Ripping complete", false, true, 100, "100%, ",
         "demo: 2 zips in " + zips.string()},
        {"complete, user here", [] {}, false, "Ripping complete", false, true, 100, "100%, ", ""},
        {"failed, user elsewhere", zipCannotTakeItsName, true, "Failed", true, true, 0, "", "demo failed: " + failure},
        {"failed, user here", zipCannotTakeItsName, false, "Failed", true, true, 0, "", ""},
        {"aborted", abortWhileTheArchiverRuns, true, "Aborted", true, true, 0, "", ""},
    };
    QWidget other;
    other.show();
    bool elsewhere = false;
    // A window manager that keeps the focus where the user is.
    QObject::connect(qApp, &QGuiApplication::focusWindowChanged, &other, [&](QWindow* focused) {
        if (elsewhere && focused != other.windowHandle())
            other.activateWindow();
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ending);
        fs::remove_all(zips);
        fs::create_directories(zips);
        runner.whileRunning = nullptr;
        notifier.sent.clear();
        c.arrange();
        elsewhere = c.elsewhere;
        QWidget* active = c.elsewhere ? &other : static_cast<QWidget*>(window.get());
        active->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(active));

        window->startRun();
        QCoreApplication::processEvents();

        const QString folder = QString::fromStdString((c.inWorkFolder ? work : zips).string());
        EXPECT_EQ(label("currentFileLabel")->text(), c.fileLabel);
        EXPECT_EQ(label("folderLabel")->toolTip(), c.folderShown ? folder : QString());
        EXPECT_EQ(part<QPushButton>(progressPage(*window), "openFolderButton")->isVisibleTo(progressPage(*window)),
                  c.folderShown);
        EXPECT_EQ(part<QProgressBar>(progressPage(*window), "progressBar")->value(), c.bar);
        EXPECT_FALSE(part<QPushButton>(progressPage(*window), "abortButton")->isEnabled());
        EXPECT_TRUE(label("paceLabel")->text().startsWith(c.pace)) << label("paceLabel")->text().toStdString();
        EXPECT_EQ(notifier.sent, c.notice.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.notice});

        launcher.folders.clear();
        QTest::mouseClick(part<QPushButton>(progressPage(*window), "openFolderButton"), Qt::LeftButton);
        EXPECT_EQ(launcher.folders,
                  c.folderShown ? std::vector<std::string>{folder.toStdString()} : std::vector<std::string>{});
    }
    elsewhere = false;

    // The next run gives Abort back while it goes on.
    bool abortOn = false;
    runner.whileRunning = [&] { abortOn = part<QPushButton>(progressPage(*window), "abortButton")->isEnabled(); };
    window->startRun();
    EXPECT_TRUE(abortOn);
}

// An unattended run tells its end on its own streams, never on the desktop.
TEST_F(ProgressPageRun, AnUnattendedRunSendsNoNotification)
{
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    window->state().session.launchMode = LaunchMode::UnattendedDated;
    window->startRun();
    EXPECT_EQ(endStatus, -1) << "the run completed";
    EXPECT_TRUE(notifier.sent.empty());
}

// The window manager may minimise the window only after the run restored
// it: that late minimise is undone; a later one is the user's own.
TEST_F(ProgressPageRun, AMinimiseArrivingJustAfterTheRestoreIsUndone)
{
    window->restoreWindow();
    window->setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !window->isMinimized(); }));

    window->minimizeWindow();
    window->setWindowState(Qt::WindowMinimized);
    // An undo would be queued on the event loop before this mark.
    bool marked = false;
    QTimer::singleShot(0, window.get(), [&] { marked = true; });
    EXPECT_TRUE(QTest::qWaitFor([&] { return marked; }));
    EXPECT_TRUE(window->isMinimized()) << "the run's own minimise stays";
}

// The hint line breaks between words only; a path stays on one line, its
// middle elided when it is longer than the line.
TEST(HintLabelLines, BreaksBetweenWordsAndKeepsEachPathWhole)
{
    QFont font;
    font.setPixelSize(9);
    const QFontMetrics metrics(font);
    const int width = 236;
    const QString longPath = "/home/me/a folder with blanks/" + QString(60, 'x') + "/Zarvo001";
    const QString text = "cannot add demo.part1.rar to demo01.zip: No space left on device in /tmp/short/zips\n"
                         "2 volumes remain in " +
                         longPath;
    const QStringList lines = LaidOutLines(text, metrics, width).split('\n');
    ASSERT_GE(lines.size(), 3);
    QStringList words;
    for (const QString& line : lines) {
        EXPECT_LE(metrics.horizontalAdvance(line), width) << line.toStdString();
        words += line.split(' ');
    }
    for (const char* word : {"cannot", "demo.part1.rar", "demo01.zip:", "device", "/tmp/short/zips"})
        EXPECT_TRUE(words.contains(word)) << word << " is whole";
    EXPECT_EQ(lines.back().left(5), "/home");
    EXPECT_TRUE(lines.back().endsWith("/Zarvo001")) << lines.back().toStdString();
    EXPECT_TRUE(lines.back().contains(QChar(0x2026))) << "the middle of the long path is elided";
    EXPECT_TRUE(lines.filter("volumes remain in").size() == 1);
}

// The stand-in archiver writes a volume every few tenths of a second: the
// counter and the window title follow it, and the caption comes back.
class ArchiverStageProgress : public MainWindowFixture {
protected:
    // Made once the program folder is known: the stand-in is found there.
    ProcessRunner* processRunner() override
    {
        processes = std::make_unique<PosixProcessRunner>(places.programDir);
        return processes.get();
    }

    std::unique_ptr<PosixProcessRunner> processes;
};

TEST_F(ArchiverStageProgress, TheCounterAndTheTitleAdvanceWhileTheArchiverWrites)
{
    fs::create_symlink(fs::path(ZARVO_TEST_DOUBLES_DIR) / "fake_archiver", places.programDir / "rar");
    writeNoiseFile(dir.path() / "source/demo/data.bin", 2500000, 3);
    PackagingJob& job = window->job();
    job.setSourcePath((dir.path() / "source/demo").string());
    job.setArchiveName("demo");
    job.setWorkDrive(dir.folder("drive").string());
    job.setWrapInZips(false);
    job.setVolumeSize(1); // 500,000 bytes: five volumes
    window->state().source.sizeMB = 2.5f;
    qputenv("FAKE_ARCHIVER_PAUSE_MS", "300");

    std::vector<std::string> titles, counters;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const std::string title = shownTitle(*window).toStdString();
        if (titles.empty() || titles.back() != title)
            titles.push_back(title);
        const std::string counter = part<QLabel>(progressPage(*window), "zipCountLabel")->text().toStdString();
        if (counters.empty() || counters.back() != counter)
            counters.push_back(counter);
    });
    watch.start(20);
    window->startRun();
    watch.stop();
    qunsetenv("FAKE_ARCHIVER_PAUSE_MS");

    // Six volumes: the stand-in's headers make the sixth, and the count of
    // the release plan knows them. Each count with the share done, which
    // only grows and stays short of the whole.
    std::vector<std::string> counts;
    int lastShare = -1;
    for (const std::string& title : titles) {
        const std::regex withShare(R"(Zarvo32\* - (.+) \((\d+)%\))");
        std::smatch m;
        if (!std::regex_match(title, m, withShare))
            continue;
        if (counts.empty() || counts.back() != m[1])
            counts.push_back(m[1]);
        const int share = std::stoi(m[2]);
        EXPECT_GE(share, lastShare) << title;
        EXPECT_LT(share, 100) << title;
        lastShare = share;
    }
    EXPECT_EQ(counts, (std::vector<std::string>{"1 of ~6", "2 of ~6", "3 of ~6", "4 of ~6", "5 of ~6", "6 of ~6"}));
    EXPECT_GT(lastShare, 50) << "the archiver wrote most of the source";
    EXPECT_NE(std::find(counters.begin(), counters.end(), " 3 of ~6"), counters.end());
    EXPECT_EQ(shownTitle(*window), "Zarvo32*"); // the job no script holds
    EXPECT_EQ(part<QLabel>(progressPage(*window), "zipCountLabel")->text(), " 6 Rar's");
    EXPECT_FALSE(window->isMinimized());
}

} // namespace
