/*
 * Runs the archiver stage with a scripted archiver and a window that records what is done to it,
 * so no real rar or ace is started. A test sets up job, state and panel, calls run(), and then
 * looks at the result, the recorded command line and the temporary folders. Paths and the skip
 * file are dealt with before the work folder is made, and the folder before the archiver starts.
 * Trouble in those steps ends as Failure with the window left as it was; an archiver that cannot
 * start or writes nothing ends as Aborted.
 */
#include <gtest/gtest.h>

#include <cerrno>

#include "Fakes.h"
#include "ScriptedArchiver.h"
#include "TempDir.h"
#include "analysis/VolumePlan.h"
#include "platform/ProcessRunner.h"
#include "platform/TextFile.h"
#include "run/ArchiverStage.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// Holds one job, state, view and runner for the whole test, so a second run() starts from what the
// first left behind. A rar run leaves the panel in quotes, which is why tests that run rar again
// first set the plain path.
class ArchiverStageTest : public testing::Test {
protected:
    ArchiverStageTest()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        drive = dir.folder("drive");
        source = dir.folder("src").string();
        job.setSourcePath(source);
        job.setArchiveName("demo");
        job.setWorkDrive(drive.string());
        view.sourcePanel = source;
        // The stage restores the window before it returns, so its look during the run can only be
        // sampled from inside the archiver.
        runner.whileRunning = [this] {
            minimizedDuringRun = view.minimized;
            panelDuringRun = view.sourcePanel;
            progressDuringRun = view.progressVisible;
            listBarDuringRun = view.listBarEnabled;
        };
    }

    ArchiverStageResult run() { return RunArchiverStage(job, state, places, runner, view); }

    TempDir dir;
    ProgramPlaces places;
    fs::path drive;
    std::string source;
    PackagingJob job;
    JobState state;
    RecordingRunView view;
    ScriptedArchiver runner;
    // What the window showed while the archiver ran.
    bool minimizedDuringRun = false;
    std::string panelDuringRun;
    bool progressDuringRun = false;
    // Starts as the opposite of what the test expects, so a hook that never ran shows up as a
    // failure.
    bool listBarDuringRun = true;
};

TEST_F(ArchiverStageTest, RarLineQuotesTheSourceAndNamesTheSkipFile)
{
    job.setSkipList(source + "/a/*.*\r\n");
    runner.writes({"demo.part1.rar"});
    run();
    ASSERT_EQ(runner.lines.size(), 1u);
    EXPECT_EQ(runner.lines[0], "rar a -r -ep1 -v1440000b -m3 -y " + (drive / "Zarvo001/demo.rar").string() + " \"" +
                                   source + "\" -x@" + places.skipFile().string());
    // The list already ends in CR LF and the file gets one more, so it closes with an empty line.
    EXPECT_EQ(readBytes(places.skipFile()), source + "/a/*.*\r\n\r\n");
}

TEST_F(ArchiverStageTest, AceLineWithoutSkipListEndsInASpaceAndLeavesAnOlderSkipFile)
{
    job.setArchiver(Archiver::Ace);
    job.setVolumeSize(0);
    job.setCompression(0);
    dir.file("prog/skip.txt", "older\r\n");
    run();
    ASSERT_EQ(runner.lines.size(), 1u);
    // Volume size 0 leaves out the -v switch but not the blank around it, hence two blanks after
    // -y. The missing skip argument leaves the blank at the end in the same way.
    EXPECT_EQ(runner.lines[0], "ace a -r -y  -m0 " + (drive / "Zarvo001/demo.ace").string() + " " + source + " ");
    EXPECT_EQ(readBytes(places.skipFile()), std::string("older\r\n"));
}

// rar numbers the parts itself: demo.001 would give demo.001.part001.rar.
// The runner splits the line at blanks: a source holding any blanks
// reaches ace as one word, as it is.
TEST_F(ArchiverStageTest, AceGetsASourceWithBlanksAsOneWord)
{
    job.setArchiver(Archiver::Ace);
    for (const std::string name : {"two  spaces", "tab\there", " lead"}) {
        SCOPED_TRACE(name);
        runner.lines.clear();
        const std::string spaced = dir.folder(name).string();
        job.setSourcePath(spaced);
        run();
        ASSERT_EQ(runner.lines.size(), 1u);
        const auto words = splitCommandLine(runner.lines[0]);
        // Words 0 to 6 are ace, a, -r, -y, the volume switch, the compression switch and the
        // archive path. A source broken at a blank would give more than eight words, and one that
        // lost a blank would differ in word 7.
        ASSERT_EQ(words.size(), 8u) << runner.lines[0];
        EXPECT_EQ(words[7], spaced);
        fs::remove_all(drive / "Zarvo001");
    }
}

TEST_F(ArchiverStageTest, MoreThan99VolumesGiveRarThePlainArchiveName)
{
    state.source.sizeMB = 150.0f;
    run();
    ASSERT_EQ(runner.lines.size(), 1u);
    EXPECT_NE(runner.lines[0].find(" " + (drive / "Zarvo001/demo.rar").string() + " "), std::string::npos)
        << runner.lines[0];
    EXPECT_TRUE(state.run.threeDigitNumbers);
    // The estimate reckons with 1500000 bytes to a volume, although rar is told 1440000 in its -v
    // switch for the same job setting.
    EXPECT_EQ(DecideVolumePlan(job, state).estimateVolumeBytes, 1500000.0f);
}

TEST_F(ArchiverStageTest, RarSeesTheQuotedPanelWhileTheWindowIsMinimised)
{
    runner.writes({"demo.part1.rar"});
    run();
    EXPECT_TRUE(minimizedDuringRun);
    EXPECT_EQ(panelDuringRun, "\"" + source + "\"");
    // The path is saved without the quotes, so what the ending puts back is the text the panel
    // held before the run.
    EXPECT_EQ(state.session.savedSourcePath, source);
    EXPECT_FALSE(view.minimized);
    EXPECT_EQ(view.restored, 1);
    // The ending puts the saved path back, not the stage.
    EXPECT_EQ(view.sourcePanel, "\"" + source + "\"");
}

// The run's job names the source; the panel only shows it.
TEST_F(ArchiverStageTest, TheJobNamesTheSourceWhateverThePanelHeld)
{
    const std::string shown = dir.folder("shown").string();
    for (const Archiver archiver : {Archiver::Rar, Archiver::Ace}) {
        job.setArchiver(archiver);
        // Set anew for each archiver: the rar pass leaves this text in quotes, and the saved path
        // is compared with the plain one.
        view.sourcePanel = shown;
        runner.lines.clear();
        run();
        ASSERT_EQ(runner.lines.size(), 1u);
        EXPECT_NE(runner.lines[0].find(source), std::string::npos) << runner.lines[0];
        EXPECT_EQ(runner.lines[0].find(shown), std::string::npos) << runner.lines[0];
        EXPECT_EQ(state.session.savedSourcePath, shown) << "the ending puts back what the panel held";
    }
}

TEST_F(ArchiverStageTest, AcePanelStaysUnquoted)
{
    job.setArchiver(Archiver::Ace);
    run();
    EXPECT_EQ(panelDuringRun, source);
    EXPECT_EQ(view.sourcePanel, source);
}

// Neither run writes a volume, so the page comes up even after an aborted stage. The view counts
// over both runs; the 1 at the end belongs to the second.
TEST_F(ArchiverStageTest, ProgressPageIsShownAfterTheArchiverOnlyWhenUnattended)
{
    run();
    EXPECT_EQ(view.progressShown, 0);

    state.session.launchMode = LaunchMode::UnattendedDated;
    view.sourcePanel = source;
    run();
    EXPECT_FALSE(progressDuringRun);
    EXPECT_EQ(view.progressShown, 1);
}

TEST_F(ArchiverStageTest, VolumesAreCountedAndOrdered)
{
    runner.writes({"demo.part10.rar", "demo.part2.rar", "demo.part1.rar"});
    const auto r = run();
    EXPECT_EQ(r.end, ArchiverStageEnd::Volumes);
    EXPECT_EQ(r.workFolder, drive / "Zarvo001");
    // Ordered by part number: sorted as text, part10 would come before part2 and the volumes would
    // go into the wrong zips.
    EXPECT_EQ(r.volumes, (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar", "demo.part10.rar"}));
    EXPECT_EQ(state.run.zipCount, 3);
}

TEST_F(ArchiverStageTest, NothingWrittenIsAborted)
{
    const auto r = run();
    EXPECT_EQ(r.end, ArchiverStageEnd::Aborted);
    // The work folder is left in place, empty, and is still named in the result.
    EXPECT_TRUE(fs::is_empty(r.workFolder));
    EXPECT_NE(r.reason.find("rar left no volume"), std::string::npos) << r.reason;
    EXPECT_EQ(state.run.zipCount, 0);
}

// Only an archiver that is not there is "not found", with where to get it.
TEST_F(ArchiverStageTest, ArchiverThatCannotStartIsAbortedWithItsReason)
{
    const struct {
        int startError;
        const char* reason;
        bool hint;
    } cases[] = {
        {ENOENT, "ace was not found", true},
        {EMFILE, "ace could not be started: Too many open files", false},
        {EACCES, "ace could not be started: Permission denied", false},
    };
    // The text after the colon is the system's own for the error number. Only ENOENT means the
    // program is missing, so only that case carries a hint.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        runner.started = false;
        runner.startError = c.startError;
        job.setArchiver(Archiver::Ace);
        const auto r = run();
        EXPECT_EQ(r.end, ArchiverStageEnd::Aborted);
        EXPECT_EQ(r.reason, c.reason);
        EXPECT_EQ(r.hint.empty(), !c.hint) << r.hint;
    }
}

TEST_F(ArchiverStageTest, EachRunTakesANewWorkFolder)
{
    dir.folder("drive/Zarvo001");
    // A plain file takes up a number just as a folder does, so the first free name is Zarvo003.
    // That folder stays after the run, which moves the next one on to Zarvo004.
    dir.file("drive/Zarvo002", "");
    EXPECT_EQ(run().workFolder, drive / "Zarvo003");
    view.sourcePanel = source;
    EXPECT_EQ(run().workFolder, drive / "Zarvo004");
}

// Checks that the stage gave up before starting the archiver. The restored count of 0 also rules
// out a window that was minimised and brought back, which the minimized flag alone would not show.
// The panel argument is the text held before the run, still without added quotes.
void expectUntouched(const RecordingRunView& view, const ScriptedArchiver& runner, const std::string& panel)
{
    EXPECT_TRUE(runner.lines.empty());
    EXPECT_FALSE(view.minimized);
    EXPECT_EQ(view.restored, 0);
    EXPECT_EQ(view.sourcePanel, panel);
}

TEST_F(ArchiverStageTest, UncreatableWorkFolderFailsWithNothingElseTouched)
{
    // No folder can be made below a plain file, whatever rights the test runs with, so this fails
    // even for root.
    job.setWorkDrive((dir.file("plain-file") / "drive").string());
    const auto r = run();
    EXPECT_EQ(r.end, ArchiverStageEnd::Failure);
    EXPECT_TRUE(r.workFolder.empty());
    EXPECT_FALSE(r.reason.empty());
    expectUntouched(view, runner, source);
    EXPECT_EQ(state.session.savedSourcePath, source);
}

TEST_F(ArchiverStageTest, UnwritableSkipFileFailsBeforeAnyWorkFolder)
{
    places.programDir = dir.file("plain-file") / "prog";
    job.setSkipList(source + "/a/*.*\r\n");
    const auto r = run();
    EXPECT_EQ(r.end, ArchiverStageEnd::Failure);
    EXPECT_FALSE(fs::exists(drive / "Zarvo001"));
    expectUntouched(view, runner, source);
}

TEST_F(ArchiverStageTest, DoubleQuoteThatWouldRegroupTheLineIsRefused)
{
    // Put between rar's quotes this would read "<source>" -df "x", three words instead of one, and
    // rar takes -df as the order to delete the files after archiving.
    const std::string tricky = source + "\" -df \"x";
    job.setSourcePath(tricky);
    view.sourcePanel = tricky;
    const auto r = run();
    EXPECT_EQ(r.end, ArchiverStageEnd::Failure);
    EXPECT_FALSE(fs::exists(drive / "Zarvo001"));
    expectUntouched(view, runner, tricky);

    job.setSourcePath(source);
    view.sourcePanel = source;
    // The archive name goes into the same command line, so a quote in it is refused like one in
    // the source.
    job.setArchiveName("a\"b");
    EXPECT_EQ(run().end, ArchiverStageEnd::Failure);
    EXPECT_TRUE(runner.lines.empty());
}

// A relative path could begin with "-" and be taken for a switch.
TEST_F(ArchiverStageTest, ARelativeSourceOrWorkDriveNeverReachesTheArchiver)
{
    job.setSourcePath("-df");
    view.sourcePanel = "-df";
    EXPECT_EQ(run().end, ArchiverStageEnd::Failure);
    expectUntouched(view, runner, "-df");

    job.setSourcePath(source);
    view.sourcePanel = source;
    job.setWorkDrive("-drive");
    const auto r = run();
    EXPECT_EQ(r.end, ArchiverStageEnd::Failure);
    EXPECT_NE(r.reason.find("not absolute"), std::string::npos) << r.reason;
    expectUntouched(view, runner, source);
    // A relative drive would have been created in the test's current folder, so that is where a
    // leftover would show.
    EXPECT_FALSE(fs::exists("-drive"));
}

// The window handles its events while the archiver runs; the job must not
// change under it. The wait is looked at only while the archiver runs: what
// it reaches (the stage's progress) is gone once the stage has returned.
TEST_F(ArchiverStageTest, TheListBarIsOffWhileTheArchiverRunsAndTheWindowKeepsItsEvents)
{
    int eventsWhileRunning = 0;
    view.onProcessEvents = [&] {
        // The disabled list bar marks the time the archiver runs; events handled before or after
        // it are not counted.
        if (!view.listBarEnabled)
            ++eventsWhileRunning;
    };
    runner.writes({"demo.part1.rar"});
    run();
    EXPECT_FALSE(listBarDuringRun);
    EXPECT_TRUE(view.listBarEnabled);
    EXPECT_GE(eventsWhileRunning, 1) << "the scripted archiver waits once, the looks at the source while they go on";
}

} // namespace
