// The star in the title while the job differs from its script, and the
// question before a job with edits is left.

#include <QAction>
#include <QApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QTimer>
#include <QUrl>

#include "CompleteJob.h"
#include "DragAndDrop.h"
#include "MainWindowFixture.h"
#include "OtherStart.h"
#include "ScopedEnvironment.h"
#include "ScriptedArchiver.h"
#include "job/ScriptFile.h"
#include "platform/SingleInstance.h"
#include "platform/TextFile.h"
#include "shell/QtDialogs.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class UnsavedEdits : public MainWindowFixture {
protected:
    ProcessRunner* processRunner() override { return &archiver; }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        drives.setFree(dir.path().string(), 5000000000ULL);
        // The one-copy socket in this test's folders.
        environment.set("TMPDIR", dir.folder("tmp").string());
        environment.unset("XDG_RUNTIME_DIR");
        instance = std::make_unique<SingleInstance>(places.writableDir());
        window->setSingleInstance(instance.get());
        window->startUp("");
        ASSERT_TRUE(window->isVisible());
    }

    void TearDown() override
    {
        window.reset();
        instance.reset();
    }

    // A script of the job, written as a save would.
    std::string scriptOf(const PackagingJob& job, const std::string& name)
    {
        FixedClock clock(1998, 9, 5);
        std::string path = (dir.path() / name).string();
        EXPECT_TRUE(WriteScript(job, path, clock));
        return path;
    }

    std::string scriptNamed(const std::string& archiveName, const std::string& name)
    {
        PackagingJob job;
        job.setArchiveName(archiveName);
        return scriptOf(job, name);
    }

    void save(const std::string& path)
    {
        dialogs.answerFile(path);
        windowAction(*window, "saveScriptAction")->trigger();
    }

    std::string bytesOf(const std::string& path) { return readBytes(path).value_or(""); }

    ScriptedArchiver archiver;
    ScopedEnvironment environment;
    std::unique_ptr<SingleInstance> instance;
};

const Message kSaveFirst{"Zarvo32", "Save changes to first.rip?", Icon::Question, Buttons::SaveDiscardCancel};

} // namespace

TEST_F(UnsavedEdits, TheTitleShowsAStarWhileTheJobDiffersFromItsScript)
{
    EXPECT_EQ(shownTitle(*window), "Zarvo32") << "as the window starts";
    window->job().setArchiveName("demo");
    EXPECT_EQ(shownTitle(*window), "Zarvo32*") << "an edit with no script";
    window->job().setArchiveName("");
    EXPECT_EQ(shownTitle(*window), "Zarvo32") << "an edit taken back";

    window->job().setArchiveName("demo");
    save(dir.file("first.rip", "").string());
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - first.rip") << "after a save";
    EXPECT_EQ(window->windowTitle(), "Zarvo32 - first.rip[*]");
    window->job().setDizColumn("30");
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - first.rip*") << "an edit after the save";
    EXPECT_TRUE(window->isWindowModified());

    dialogs.answerMessage(Button::Discard);
    dialogs.answerFile(scriptNamed("second", "second.rip"));
    windowAction(*window, "openScriptAction")->trigger();
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - second.rip") << "after a load";

    dialogs.answerFile(dir.file("bad.rip", "only a header\r\n").string());
    windowAction(*window, "openScriptAction")->trigger();
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - bad.rip*") << "a script that could not be read holds no job";
}

// The source panel shows the source quoted while a run goes on: what counts
// is the job the run took.
TEST_F(UnsavedEdits, DuringARunTheRunsJobIsCompared)
{
    dialogs.answerFile(scriptOf(CompleteJobIn(dir), "job.rip"));
    windowAction(*window, "openScriptAction")->trigger();
    ASSERT_TRUE(window->state().session.jobComplete);
    ASSERT_EQ(shownTitle(*window), "Zarvo32 - job.rip");
    std::string panelDuringRun;
    QString titleDuringRun;
    archiver.whileRunning = [&] {
        panelDuringRun = window->job().sourcePath();
        titleDuringRun = shownTitle(*window);
    };
    window->startRun();
    ASSERT_FALSE(panelDuringRun.empty());
    EXPECT_NE(panelDuringRun, (dir.path() / "work/src").string()) << "the panel's text is not the run's source";
    EXPECT_EQ(titleDuringRun.left(QString("Zarvo32 - job.rip").size()), "Zarvo32 - job.rip");
    EXPECT_FALSE(titleDuringRun.contains('*')) << titleDuringRun.toStdString();
}

// Exit from the menu and the progress page's Exit ask before the run is
// told to stop; Cancel leaves it going.
TEST_F(UnsavedEdits, ExitDuringARunAsksBeforeTheRunIsStopped)
{
    dialogs.answerFile(scriptOf(CompleteJobIn(dir), "job.rip"));
    windowAction(*window, "openScriptAction")->trigger();
    ASSERT_TRUE(window->state().session.jobComplete);
    window->job().setDizColumn("12");
    dialogs.messages.clear();
    std::vector<bool> abortedWhenAsked;
    dialogs.whileShown = [&](const Message&) { abortedWhenAsked.push_back(window->state().run.abortRequested); };
    bool abortedAfterCancel = true;
    archiver.whileRunning = [&] {
        dialogs.answerMessage(Button::Cancel);
        windowAction(*window, "exitAction")->trigger();
        dialogs.answerMessage(Button::Cancel);
        part<QPushButton>(progressPage(*window), "exitButton")->click();
        abortedAfterCancel = window->state().run.abortRequested;
    };
    window->startRun();
    EXPECT_EQ(abortedWhenAsked, (std::vector<bool>{false, false}));
    EXPECT_FALSE(abortedAfterCancel);
    EXPECT_FALSE(window->hasEnded());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to job.rip?");
}

namespace {

enum class Trigger { Close, OpenMenu, Drop, HandOver };
enum class Answer { Save, Discard, Cancel, Signal };

struct QuestionRow {
    Trigger trigger;
    Answer answer;
};

std::string nameOf(const testing::TestParamInfo<QuestionRow>& info)
{
    const char* triggers[] = {"Close", "OpenMenu", "Drop", "HandOver"};
    const char* answers[] = {"Save", "Discard", "Cancel", "Signal"};
    return std::string(triggers[static_cast<int>(info.param.trigger)]) + answers[static_cast<int>(info.param.answer)];
}

class SaveQuestion : public UnsavedEdits, public testing::WithParamInterface<QuestionRow> {
protected:
    void carryOut(Trigger trigger, const std::string& second)
    {
        switch (trigger) {
        case Trigger::Close:
            window->close();
            break;
        case Trigger::OpenMenu:
            dialogs.answerFile(second);
            windowAction(*window, "openScriptAction")->trigger();
            break;
        case Trigger::Drop:
            EXPECT_TRUE(DragOnto(*window, *filesOf({second}), window->rect().center()).dropped);
            break;
        case Trigger::HandOver: {
            // The later start has its answer (and ends) before the question.
            SingleInstance later(places.writableDir());
            EXPECT_TRUE(AskWhileHandlingEvents(later, {HandOver::Request::Open, second}).done);
            break;
        }
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return !dialogs.messages.empty(); })) << "asked";
    }
};

} // namespace

TEST_P(SaveQuestion, ComesFirstAndIsCarriedOut)
{
    const QuestionRow row = GetParam();
    const std::string first = dir.file("first.rip", "").string();
    window->job().setArchiveName("first");
    save(first);
    const std::string savedBytes = bytesOf(first);
    const std::string second = scriptNamed("second", "second.rip");
    window->job().setSkipList("kept\r\n");
    window->job().setArchiveName("edited");
    dialogs.messages.clear();
    switch (row.answer) {
    case Answer::Save:
    case Answer::Signal: // answered, but the signal came first
        dialogs.answerMessage(Button::Save);
        break;
    case Answer::Discard:
        dialogs.answerMessage(Button::Discard);
        break;
    case Answer::Cancel:
        dialogs.answerMessage(Button::Cancel);
        break;
    }
    if (row.answer == Answer::Signal)
        dialogs.whileShown = [this](const Message& m) {
            if (m.buttons == Buttons::SaveDiscardCancel)
                window->stopBySignal("SIGTERM");
        };

    carryOut(row.trigger, second);

    ASSERT_FALSE(dialogs.messages.empty());
    EXPECT_EQ(dialogs.messages.front(), kSaveFirst);
    if (row.answer == Answer::Signal) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return window->hasEnded(); })) << "ends as a signal does";
    }
    const bool saved = row.answer == Answer::Save;
    if (saved) {
        EXPECT_NE(bytesOf(first).find("\r\n name:edited\r\n"), std::string::npos);
    } else {
        EXPECT_EQ(bytesOf(first), savedBytes) << "nothing saved";
    }
    const bool goesOn = saved || row.answer == Answer::Discard;
    if (row.trigger == Trigger::Close) {
        EXPECT_EQ(window->hasEnded(), row.answer != Answer::Cancel);
        return;
    }
    EXPECT_EQ(window->hasEnded(), row.answer == Answer::Signal);
    EXPECT_EQ(window->job().archiveName(), goesOn ? "second" : "edited");
    EXPECT_EQ(window->state().session.scriptPath, goesOn ? second : first);
    if (!goesOn) {
        EXPECT_EQ(window->job().skipList(), "kept\r\n") << "the open's first step waited for the answer";
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryTriggerAndAnswer, SaveQuestion,
    testing::Values(QuestionRow{Trigger::Close, Answer::Save}, QuestionRow{Trigger::Close, Answer::Discard},
                    QuestionRow{Trigger::Close, Answer::Cancel}, QuestionRow{Trigger::Close, Answer::Signal},
                    QuestionRow{Trigger::OpenMenu, Answer::Save}, QuestionRow{Trigger::OpenMenu, Answer::Discard},
                    QuestionRow{Trigger::OpenMenu, Answer::Cancel}, QuestionRow{Trigger::OpenMenu, Answer::Signal},
                    QuestionRow{Trigger::Drop, Answer::Save}, QuestionRow{Trigger::Drop, Answer::Discard},
                    QuestionRow{Trigger::Drop, Answer::Cancel}, QuestionRow{Trigger::Drop, Answer::Signal},
                    QuestionRow{Trigger::HandOver, Answer::Save}, QuestionRow{Trigger::HandOver, Answer::Discard},
                    QuestionRow{Trigger::HandOver, Answer::Cancel}, QuestionRow{Trigger::HandOver, Answer::Signal}),
    nameOf);

// A job no script holds is saved through Save script's dialog; one left
// unchosen keeps the window open and says so.
TEST_F(UnsavedEdits, AJobNeverSavedIsSavedAsOrStays)
{
    window->job().setArchiveName("edited");
    dialogs.answerMessage(Button::Save);
    dialogs.answerFile(std::nullopt);
    window->close();
    EXPECT_FALSE(window->hasEnded());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0].text, "Save changes to the job?");
    EXPECT_EQ(dialogs.messages[1].text, "No script was chosen: the job was not saved and stays open.");

    const std::string chosen = (dir.path() / "chosen.rip").string();
    dialogs.answerMessage(Button::Save);
    dialogs.answerFile(chosen);
    window->close();
    EXPECT_TRUE(window->hasEnded());
    ASSERT_EQ(dialogs.fileRequests.size(), 2u);
    EXPECT_EQ(dialogs.fileRequests[1].title, "Save script");
    EXPECT_NE(bytesOf(chosen).find("\r\n name:edited\r\n"), std::string::npos);
}

TEST_F(UnsavedEdits, ASaveThatFailsCountsAsCancel)
{
    const std::string first = dir.file("first.rip", "").string();
    save(first);
    window->job().setArchiveName("edited");
    // A folder where the script was: it cannot be replaced.
    fs::remove(first);
    fs::create_directory(first);
    dialogs.messages.clear();
    dialogs.answerMessage(Button::Save);
    window->close();
    EXPECT_FALSE(window->hasEnded());
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[1].text, first + " could not be written: the job was not saved and stays open.");
    EXPECT_EQ(shownTitle(*window), "Zarvo32 - first.rip*");
}

TEST_F(UnsavedEdits, NoQuestionUnattendedOrAfterASignal)
{
    window->job().setArchiveName("edited");
    window->state().session.launchMode = LaunchMode::Unattended;
    window->close();
    EXPECT_TRUE(window->hasEnded());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(UnsavedEdits, ACloseByASignalAsksNothing)
{
    window->job().setArchiveName("edited");
    window->stopBySignal("SIGTERM");
    EXPECT_TRUE(window->hasEnded());
    EXPECT_TRUE(dialogs.messages.empty());
}

// With the real box: a signal while it is open takes it away unanswered,
// and the window ends as after the signal.
TEST(UnsavedEditsShown, ASignalTakesTheOpenQuestionAway)
{
    TempDir dir;
    ProgramPlaces places;
    places.programDir = dir.folder("program");
    places.homeDir = dir.folder("home");
    QtDialogs dialogs;
    RecordingSound sound;
    RecordingLauncher launcher;
    FixedDriveInfo drives;
    MainWindow window(places, ShellPorts{&dialogs, &sound, &launcher, &drives, nullptr, nullptr, nullptr});
    dialogs.setOwner(&window);
    window.setEndProgramHook([](int, const std::string&) {});
    window.show();
    window.job().setArchiveName("edited");
    QString asked;
    bool leftOpen = false;
    QTimer::singleShot(0, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            asked = box->text();
            window.stopBySignal("SIGTERM");
        }
        // A box the signal left open is cancelled here, so that the test ends.
        QTimer::singleShot(0, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                leftOpen = true;
                box->reject();
            }
        });
    });
    window.close();
    EXPECT_EQ(asked, "Save changes to the job?");
    EXPECT_FALSE(leftOpen);
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.hasEnded(); }));
}
