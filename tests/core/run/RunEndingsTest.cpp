/*
 * Checks how a run ends: finished, failed or aborted. Each test starts from a run in its middle,
 * with counters, labels and a work folder set, calls one ending and looks at what is left in the
 * state, the recorded view and the folder. The endings share the clean-up of the counters and the
 * source panel; they differ in what the page says and in the decision they return, which depends
 * on whether the run is attended. An empty work folder may go, but one that still holds volumes
 * has to stay.
 */
#include <gtest/gtest.h>

#include <functional>

#include "Fakes.h"
#include "TempDir.h"
#include "run/RunEndings.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

class RunEndingsTest : public testing::Test {
protected:
    // Sets values an ending has to change, such as zip 2 of 5, progress 40 and a quoted source
    // panel. Left at their defaults, they would let an ending that does nothing pass.
    RunEndingsTest()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        work = dir.folder("drive/Zarvo001");
        state.session.savedSourcePath = "/games/my demo";
        state.run.zipIndex = 2;
        state.run.zipCount = 5;
        state.session.dizTestPassed = true;
        state.session.dizTestShowsResult = true;
        view.sourcePanel = "\"/games/my demo\"";
        view.zipNameLabel = "demo02.zip";
        view.progress = 40;
        view.minimized = true;
        view.listBarEnabled = false;
        view.busy = true;
    }

    void expectCountersCleared() const
    {
        EXPECT_EQ(state.run.zipIndex, 0);
        EXPECT_EQ(state.run.zipCount, 0);
        EXPECT_FALSE(state.session.dizTestPassed);
        EXPECT_FALSE(state.session.dizTestShowsResult);
    }

    TempDir dir;
    ProgramPlaces places;
    fs::path work;
    PackagingJob job;
    JobState state;
    RecordingRunView view;
    // Refers to the members above, so a launch mode that a test sets later is seen by the ending.
    RunContext run{job, state, places, view};
};

TEST_F(RunEndingsTest, EndingStepsResetTheProgressAndRemoveAnEmptyWorkFolder)
{
    RunEndingSteps(run, work);
    EXPECT_EQ(view.progress, 0);
    EXPECT_EQ(view.zipNameLabel, "");
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(view.sourcePanel, "/games/my demo");
    expectCountersCleared();
}

TEST_F(RunEndingsTest, WorkFolderWithVolumesStays)
{
    dir.file("drive/Zarvo001/demo.part1.rar", "v");
    RunEndingSteps(run, work);
    EXPECT_TRUE(fs::exists(work / "demo.part1.rar"));
}

// The record of the set goes with the folder once no volume is left to
// finish, and stays with the volumes otherwise; it is never counted.
TEST_F(RunEndingsTest, TheRecordOfTheSetGoesOnlyWithItsFolder)
{
    dir.file("drive/Zarvo001/.zarvo32-release", "zarvo32 release record 1\n");
    dir.file("drive/Zarvo001/demo.part1.rar", "v");
    EXPECT_EQ(VolumesRemainText(work), "1 volume remains in " + work.string());
    RunEndingSteps(run, work);
    EXPECT_TRUE(fs::exists(work / ".zarvo32-release"));
    EXPECT_TRUE(fs::exists(work / "demo.part1.rar"));

    fs::remove(work / "demo.part1.rar");
    // The record is still in the folder here, yet it does not count as a volume.
    EXPECT_EQ(VolumesRemainText(work), "");
    RunEndingSteps(run, work);
    EXPECT_FALSE(fs::exists(work));

    // A link at the record's name is not the run's record: the folder stays.
    dir.folder("drive/Zarvo001");
    fs::create_symlink(dir.file("elsewhere", "x"), work / ".zarvo32-release");
    RunEndingSteps(run, work);
    // symlink_status looks at the link itself; a plain exists would follow it and tell about the
    // target.
    EXPECT_TRUE(fs::exists(fs::symlink_status(work / ".zarvo32-release")));
    EXPECT_TRUE(fs::exists(dir.path() / "elsewhere"));
}

TEST_F(RunEndingsTest, ProcessLeavesAWorkFolderItWasIn)
{
    const auto old = fs::current_path();
    fs::current_path(work);
    RunEndingSteps(run, work);
    const auto now = fs::current_path();
    // Put back before the checks, as the current folder is shared by the whole process and the
    // test's own folder is deleted at the end.
    fs::current_path(old);
    EXPECT_FALSE(fs::exists(work));
    // The system reports the current folder with its links resolved, so the home folder has to be
    // resolved too before the two are compared.
    EXPECT_EQ(now, fs::canonical(places.homeDir));
}

TEST_F(RunEndingsTest, MissingOrNoWorkFolderIsNoFault)
{
    // An empty path stands for a run that has no work folder yet.
    RunEndingSteps(run, {});
    RunEndingSteps(run, dir.path() / "gone");
    EXPECT_EQ(view.sourcePanel, "/games/my demo");
}

TEST_F(RunEndingsTest, AbortedShowsItselfAndStaysForTheUser)
{
    const auto d = EndAborted(run, work, "rar was not found");
    EXPECT_EQ(view.fileLabel, "Aborted");
    EXPECT_FALSE(fs::exists(work));
    EXPECT_EQ(view.sourcePanel, "/games/my demo");
    expectCountersCleared();
    EXPECT_EQ(d.kind, EndDecision::Kind::Stay);
}

TEST_F(RunEndingsTest, AbortedUnattendedClosesTheWindowWithTheReason)
{
    for (const auto mode : {LaunchMode::Unattended, LaunchMode::UnattendedDated}) {
        state.session.launchMode = mode;
        const auto d = EndAborted(run, work, "rar was not found");
        // The first round has already removed the empty work folder, so the second also shows that
        // an abort without one gives the same decision.
        EXPECT_EQ(d, (EndDecision{EndDecision::Kind::CloseWindow, kExitRunFailed, "rar was not found"}));
    }
}

TEST_F(RunEndingsTest, FailureExitGivesTheWindowBack)
{
    view.fileLabel = "last.txt";
    // No work folder is passed, so the folder is neither searched for volumes nor removed, even
    // though it is empty.
    const auto d = RunFailureExit(run, "cannot create a work folder");
    EXPECT_FALSE(view.minimized);
    EXPECT_EQ(view.restored, 1);
    EXPECT_TRUE(view.listBarEnabled);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.sourcePanel, "/games/my demo");
    expectCountersCleared();
    // The page reads as a failure; the work folder is not touched.
    EXPECT_EQ(view.fileLabel, "Failed");
    EXPECT_EQ(view.hintLine, "cannot create a work folder");
    EXPECT_EQ(view.zipNameLabel, "");
    EXPECT_EQ(view.progress, 0);
    EXPECT_TRUE(fs::exists(work));
    EXPECT_EQ(d.kind, EndDecision::Kind::Stay);
}

// The hint line says where the volumes left are, counted in the work folder.
TEST_F(RunEndingsTest, TheFailurePageSaysWhereTheVolumesLeftAre)
{
    EXPECT_EQ(VolumesRemainText(work), "");
    EXPECT_EQ(VolumesRemainText(dir.path() / "gone"), "");
    dir.file("drive/Zarvo001/demo.part2.rar", "v");
    // A folder inside the work folder is not counted: the text still says one volume, in the
    // singular.
    dir.folder("drive/Zarvo001/not-a-volume");
    EXPECT_EQ(VolumesRemainText(work), "1 volume remains in " + work.string());
    dir.file("drive/Zarvo001/demo.part3.rar", "v");
    RunFailureExit(run, "cannot write demo03.zip", work);
    // The window joins the reason and the volumes with a line feed; an unattended ending joins
    // them with a semicolon to keep one line.
    EXPECT_EQ(view.hintLine, "cannot write demo03.zip\n2 volumes remain in " + work.string());
}

// Unattended, every ending that leaves volumes says on its one line where
// they are, in the words of the window's hint line.
TEST_F(RunEndingsTest, AnUnattendedEndingThatLeavesVolumesSaysWhereTheyAre)
{
    state.session.launchMode = LaunchMode::Unattended;
    const std::string reason = "cannot add demo.part2.rar to demo02.zip: No space left on device";
    using Ending = std::function<EndDecision()>;
    // The order of the arguments differs: two endings take the reason before the work folder and
    // two after it. The lambdas hide this, so that the loops below can treat them alike.
    const struct {
        const char* name;
        Ending end;
    } endings[] = {
        {"run failure", [&] { return RunFailureExit(run, reason, work); }},
        {"archiver failure", [&] { return ArchiverFailureExit(run, work, reason); }},
        {"zip failure", [&] { return ZipFailureExit(run, reason, work); }},
        {"aborted", [&] { return EndAborted(run, work, reason); }},
    };
    const struct {
        std::vector<std::string> volumes;
        std::string line;
    } rows[] = {
        {{}, reason},
        {{"demo.part2.rar"}, reason + "; 1 volume remains in " + work.string()},
        {{"demo.part2.rar", "demo.part3.rar"}, reason + "; 2 volumes remain in " + work.string()},
    };
    for (const auto& ending : endings) {
        for (const auto& row : rows) {
            SCOPED_TRACE(std::string(ending.name) + ", " + std::to_string(row.volumes.size()) + " volumes");
            // Each of the 12 pairs gets its own work folder, because an ending may have removed an
            // empty one, and volumes left from an earlier row would be counted again.
            dir.folder("drive/Zarvo001");
            for (const auto& volume : row.volumes)
                dir.file("drive/Zarvo001/" + volume, "v");
            EXPECT_EQ(ending.end().reason, row.line);
            fs::remove_all(work);
        }
    }
}

TEST_F(RunEndingsTest, FailureExitUnattendedEndsAtOnce)
{
    state.session.launchMode = LaunchMode::Unattended;
    // A failure ends the program at once, while an unattended abort closes the window; both give
    // the same exit code.
    EXPECT_EQ(RunFailureExit(run, "cannot create a work folder"),
              (EndDecision{EndDecision::Kind::EndNow, kExitRunFailed, "cannot create a work folder"}));
}

} // namespace
