/*
 * Runs the packaging run through the fixture's start() and compares the returned RunResult with
 * what the view, sound and scripted archiver recorded and what is left on disk. A test changes the
 * job, the state or the archiver's script first, because start() works from what is set by then.
 * Hooks on the archiver and the view bring an abort at a chosen moment of the run. Tests that loop
 * over cases share one fixture, so they put back or clear whatever an earlier pass would leave
 * behind. The parameterised suite at the end repeats one clean-up check for five ways a run can
 * end.
 */
#include "run/PackagingRun.h"
#include "run/ReleaseRecord.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>

#include <sys/stat.h>

#include "Fakes.h"
#include "PackagingRunFixture.h"
#include "ScriptedArchiver.h"
#include "SourceTree.h"
#include "TempDir.h"
#include "ZipContents.h"
#include "analysis/SourceMeasure.h"
#include "analysis/VolumePlan.h"
#include "extras/Nfo.h"
#include "platform/PrivateFiles.h"
#include "platform/TextFile.h"
#include "run/JobReleasePlan.h"
#include "run/RunValidation.h"
#include "zip/ParallelZipWriter.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

TEST_F(PackagingRunTest, AttendedRunWithZipsCompletes)
{
    // Three volumes from the scripted archiver become three zips, the numbers most tests below
    // expect too. The check on stoppedByCheck is fatal because a run that never began would make
    // the rest meaningless.
    job.setZipExtra(true);
    const RunResult r = start();
    ASSERT_FALSE(r.stoppedByCheck);
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_EQ(view.progressShown, 1);

    // The whole folder is compared, so a leftover temporary file would fail this as surely as a
    // missing zip.
    EXPECT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
    // The nfo with its tag line is deflated, at level 9.
    EXPECT_EQ(ReadZip(zips / "demo02.zip")->find("demo.nfo")->levelFlags, 2);
    // Once the zips hold the volumes, the work folder has no more use; a volumes-only run keeps it
    // instead.
    EXPECT_FALSE(fs::exists(workFolder));
    EXPECT_EQ(view.fileLabel, "Ripping complete");
    EXPECT_EQ(view.zipNameLabel, "");
    EXPECT_EQ(view.zipCountLabel, " 3 of 3");
    EXPECT_EQ(view.progress, 100) << "the bar full for the release";
    // The share's second half: from none of the volumes' bytes to all.
    ASSERT_GE(view.zippedBytes.size(), 2u);
    // At least two reports are required above, so front and back are separate entries. The first
    // pair has nothing done out of a total above zero, and the last has done equal to that same
    // total.
    EXPECT_EQ(view.zippedBytes.front().first, 0u);
    EXPECT_GT(view.zippedBytes.front().second, 0u);
    EXPECT_EQ(view.zippedBytes.back().first, view.zippedBytes.front().second);
    // Comparing the whole list also proves that the end of the run is reported once only.
    EXPECT_EQ(view.runEnds, (std::vector<RunEnd>{{true, zips.string(), "demo: 3 zips in " + zips.string()}}));
    EXPECT_EQ(view.sourcePanel, job.sourcePath());
    EXPECT_TRUE(view.listBarEnabled);
    EXPECT_FALSE(view.busy);
    ASSERT_EQ(sound.played.size(), 1u);
    EXPECT_EQ(sound.played[0].path, (places.programDir / "rip.wav").string());
    EXPECT_FALSE(sound.played[0].waited);
    // Both counters return to zero, so nothing of this run's numbering is left in the state.
    EXPECT_EQ(state.run.zipIndex, 0);
    EXPECT_EQ(state.run.zipCount, 0);
}

// An nfo written in UTF-8 is no reason to refuse the run, and each zip
// holds its bytes as they are, then the tag line.
TEST_F(PackagingRunTest, AUtf8NfoGoesIntoEveryZipByteForByte)
{
    // Byte sequences of two, three and four bytes after a byte order mark: a conversion to a
    // one-byte code page, or a dropped mark, would change the length as well as the content.
    const std::string nfo = "\xEF\xBB\xBF\xE2\x96\x88\xE2\x96\x91 caf\xC3\xA9 \xF0\x9F\x98\x80\r\n";
    job.setNfoPath(dir.file("user/demo.nfo", nfo).string());
    const RunResult r = start();
    ASSERT_FALSE(r.stoppedByCheck);
    EXPECT_EQ(r.end, EndDecision{});
    for (const char* name : {"demo01.zip", "demo02.zip", "demo03.zip"}) {
        const auto zip = ReadZip(zips / name);
        ASSERT_TRUE(zip && zip->find("demo.nfo")) << name;
        // The nfo already ends its last line, so the extra line end puts one blank line between
        // its text and the tag line.
        EXPECT_EQ(zip->find("demo.nfo")->bytes, nfo + "\r\n" + kNfoTagLine + "\r\n") << name;
    }
}

TEST_F(PackagingRunTest, VolumesOnlyNameTheArchiverAndTheWorkFolder)
{
    // Without zips the volumes are the release: the zip folder stays empty and the work folder is
    // what the label and the run's end name.
    job.setWrapInZips(false);
    volumes = 7;
    struct Case {
        Archiver archiver;
        const char* count;
        const char* word;
    } cases[] = {{Archiver::Rar, " 7 Rar's", "Rar's are in "}, {Archiver::Ace, " 7 Ace's", "Ace's are in "}};
    // Both archivers run on one fixture, so the second pass also shows that a finished run does
    // not hinder the next.
    for (const auto& c : cases) {
        job.setArchiver(c.archiver);
        const RunResult r = start();
        EXPECT_EQ(r.end, EndDecision{});
        EXPECT_EQ(view.zipCountLabel, c.count);
        EXPECT_EQ(view.fileLabel, std::string("Ripping complete\r\r") + c.word + workFolder.string());
        EXPECT_EQ(FileNamesIn(workFolder).size(), 7u);
        EXPECT_TRUE(FileNamesIn(zips).empty());
        // runEnds grows with each run, so back() is the one just ended.
        EXPECT_EQ(view.runEnds.back(), (RunEnd{true, workFolder.string(), "demo: 7 volumes in " + workFolder.string()}))
            << "the work folder holds the release";
    }
}

TEST_F(PackagingRunTest, UnattendedRunClosesTheWindowWithoutSound)
{
    // The dated mode also shows in the zip's name, whose digits differ from the plain two-digit
    // numbers of the other tests.
    state.session.launchMode = LaunchMode::UnattendedDated;
    volumes = 1;
    const RunResult r = start();
    // An unattended run that succeeds asks for the window to close with the success code, where an
    // attended one returns the default EndDecision and leaves the window open.
    EXPECT_EQ(r.end, (EndDecision{EndDecision::Kind::CloseWindow, kExitOk, ""}));
    EXPECT_EQ(FileNamesIn(zips), std::vector<std::string>{"demo09598.zip"});
    EXPECT_TRUE(sound.played.empty());
}

// The archiver packs what a link points to, so the measurement counts a
// link to a large file outside the source, and the volume limit holds.
TEST_F(PackagingRunTest, ALinkedFileOutsideTheSourceCountsTowardsTheVolumeLimit)
{
    const fs::path image = dir.file("elsewhere/disc.bin");
    fs::resize_file(image, 600'000'000); // sparse: no room taken
    dir.file("src/demo/readme.txt", "x");
    fs::create_symlink(image, fs::path(job.sourcePath()) / "disc.bin");
    // Size 1 means volumes of 500,000 bytes: 600,000,001 bytes need 1,201 of them, while the
    // one-byte readme alone would fit in a single volume. The run is refused only if the link's
    // target is counted.
    job.setVolumeSize(1);

    // The checks use the measurement held in state, so it has to be taken again after the files
    // and the link exist and before start().
    RemeasureSource(job, state, places);
    EXPECT_EQ(state.source.sizeText, "600,000,001 bytes in 2 files");
    // sizeMB counts millions of bytes, not units of 1,048,576. A float near 600 cannot show the
    // single extra byte, so the text above is what proves the exact sum.
    EXPECT_FLOAT_EQ(state.source.sizeMB, 600.000001f);

    const RunResult r = start();
    ASSERT_TRUE(r.stoppedByCheck);
    ASSERT_TRUE(r.validation.outcome.message);
    EXPECT_EQ(r.validation.outcome.message->text, kTooManyVolumes);
    EXPECT_TRUE(archiver.lines.empty()) << "the archiver never started";
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
}

// The archiver's own bytes for each of many small files, and the floppy's
// real 1,440,000 bytes, make more volumes than the source's bytes over
// 1,500,000: the counter says what the preview and --check say.
TEST_F(PackagingRunTest, TheCounterEstimatesTheVolumesAsTheReleasePlanCountsThem)
{
    // These files hold 2,000 times 2,200 bytes, or 4,400,000. Divided by 1,500,000 that rounds up
    // to 3 volumes, but by 1,440,000 it is just over 3 and needs a fourth, even before the
    // archiver's own bytes.
    for (int i = 0; i < 2000; ++i)
        dir.file("src/demo/f" + std::to_string(i), std::string(2200, 'x'));
    job.setVolumeSize(3);
    RemeasureSource(job, state, places);
    FixedDriveInfo drives;
    // A terabyte free keeps disk space out of the plan's answer.
    drives.setFree("/", 1ull << 40);
    const ReleasePlan plan = PlanReleaseOfJob(job, state, PlanPorts{places, archiver, drives, {}});
    ASSERT_TRUE(plan.runWouldStart) << plan.reason;
    const int archiverEstimate = PlanVolumes(job.volumeSize(), state.source.sizeMB).estimatedVolumeCount();
    // Guards the test itself: if both estimates agreed, the checks below would pass whichever one
    // the counter used.
    ASSERT_NE(plan.countHigh, archiverEstimate) << "a job where the two differ";

    ASSERT_FALSE(start().stoppedByCheck);
    ASSERT_FALSE(view.volumesWritten.empty());
    EXPECT_EQ(view.volumesWritten.front().estimate, plan.countHigh);
    // The scripted archiver writes three volumes whatever the estimate says, so the title reaches
    // 3 while the number after the tilde stays the plan's. The text is searched for among the
    // titles because other counts come before it.
    const std::string counted = "3 of ~" + std::to_string(plan.countHigh);
    EXPECT_NE(std::find(view.titleCounts.begin(), view.titleCounts.end(), counted), view.titleCounts.end()) << counted;
    EXPECT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
}

// An earlier set of twelve, the last with a three-digit name: this run of
// three names what remains, on the hint line and, unattended, as the line
// the program prints.
TEST_F(PackagingRunTest, TheCompletionNamesTheZipsOfALongerEarlierSetThatRemain)
{
    // The end record of a zip without entries: a four-byte signature and 18 zero bytes, 22 in all.
    // It is the smallest file that is still a zip.
    const std::string emptyZip = std::string("PK\x05\x06", 4) + std::string(18, '\0');
    // Numbers below 10 get a leading zero, giving demo01.zip to demo11.zip.
    for (int k = 1; k <= 11; ++k)
        dir.file("zips/demo" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".zip", emptyZip);
    // The run replaces 01 to 03, so 04 to 11 remain as one unbroken range. This name has another
    // digit width and is therefore listed by itself after the range.
    dir.file("zips/demo012.zip", emptyZip);
    const std::string notice = "Older zips remain in the zip folder: demo04.zip to demo11.zip, demo012.zip";
    // The second pass finds the first pass's three zips in place of the old ones and must give the
    // same notice again.
    for (LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
        SCOPED_TRACE(mode == LaunchMode::Interactive ? "attended" : "unattended");
        state.session.launchMode = mode;
        // Only the attended run asks before it overwrites, so an answer is queued for that pass
        // alone.
        if (mode == LaunchMode::Interactive)
            dialogs.answerMessage(Button::Ok); // "Overwrite?"
        const RunResult r = start();
        ASSERT_FALSE(r.stoppedByCheck);
        EXPECT_EQ(view.fileLabel, "Ripping complete");
        EXPECT_EQ(view.hintLine, notice);
        if (mode == LaunchMode::Interactive)
            EXPECT_EQ(r.end, EndDecision{});
        else
            EXPECT_EQ(r.end, (EndDecision{EndDecision::Kind::CloseWindow, kExitOk, "", notice}));
        // Index 5 of the name is its last digit: in demo02.zip it is 2, so that zip must hold
        // demo.part2.rar. This catches volumes packed into the wrong zip.
        for (const char* written : {"demo01.zip", "demo02.zip", "demo03.zip"})
            EXPECT_EQ(ReadZip(zips / written)->names(),
                      (std::vector<std::string>{"demo.part" + std::string(1, written[5]) + ".rar", "file_id.diz",
                                                "demo.nfo"}));
        // Twelve before and twelve after, since three were replaced and none was added.
        EXPECT_EQ(FileNamesIn(zips).size(), 12u) << "the older zips are left alone";
        EXPECT_EQ(readBytes(zips / "demo04.zip"), emptyZip);
    }
}

TEST_F(PackagingRunTest, ACompletedRunWithoutOlderZipsHasNothingToTell)
{
    state.session.launchMode = LaunchMode::Unattended;
    // Near misses for the search for older zips: this one has the right stem but a further ending,
    // and the next has a zip ending but another stem. Neither may be named as left over.
    dir.file("zips/demo03.zip.old", "kept by the user");
    dir.file("zips/other04.zip", "another release");
    const RunResult r = start();
    // The last field is the notice to print, and it stays empty when no older zip remains.
    EXPECT_EQ(r.end, (EndDecision{EndDecision::Kind::CloseWindow, kExitOk, "", ""}));
    EXPECT_EQ(view.hintLine, "");
}

// Found by the checks, before the archiver: nothing is written anywhere.
TEST_F(PackagingRunTest, AZipFolderOrCommentNoZipCouldTakeStopsBeforeTheArchiver)
{
    // Each setup breaks one setting and leaves the others valid, so the stop can have one cause
    // only. The setups are functions because they run later, inside the loop, after the valid
    // values are restored.
    const struct {
        const char* what;
        std::function<void()> setup;
    } cases[] = {
        {"zip folder below a plain file", [&] { job.setZipFolder((dir.file("plain", "x") / "zips").string()); }},
        {"comment copy missing", [&] { state.settings.zipCommentPath = (places.tempFolder() / "gone.txt").string(); }},
        {"comment too large",
         [&] { state.settings.zipCommentPath = dir.file("prog/temp/big.txt", std::string(32001, 'x')).string(); }},
        {"comment with the end signature",
         [&] { state.settings.zipCommentPath = dir.file("prog/temp/pk.txt", std::string("PK\x05\x06", 4)).string(); }},
    };
    for (const auto& c : cases) {
        for (LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
            SCOPED_TRACE(std::string(c.what) + (mode == LaunchMode::Interactive ? " attended" : " unattended"));
            // Valid values go back in before each setup. Otherwise the plain file from the first
            // case would still be the zip folder's parent in the next ones, and they would stop
            // for the wrong reason.
            job.setZipFolder(zips.string());
            state.settings.zipCommentOn = true;
            state.settings.zipCommentPath = dir.file("prog/temp/fine.txt", "fine").string();
            state.session.launchMode = mode;
            c.setup();
            const RunResult r = start();
            ASSERT_TRUE(r.stoppedByCheck);
            // The same finding reaches the user in two ways: a message when someone is there to
            // read it, an end of the program when not.
            if (mode == LaunchMode::Interactive)
                EXPECT_TRUE(r.validation.outcome.message);
            else
                EXPECT_TRUE(r.validation.outcome.endProgram);
            EXPECT_TRUE(archiver.lines.empty());
            EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
            EXPECT_TRUE(FileNamesIn(zips).empty());
            EXPECT_FALSE(fs::exists(places.skipFile()));
        }
    }
}

TEST_F(PackagingRunTest, AStopByACheckWritesNothing)
{
    // An empty nfo path is enough to stop a run that makes zips, and the outcome names the page
    // where it can be put right.
    job.setNfoPath("");
    const RunResult r = start();
    ASSERT_TRUE(r.stoppedByCheck);
    EXPECT_EQ(r.validation.outcome.page, Page::Nfo);
    // The progress display counts as shown even though the check stops the run.
    EXPECT_EQ(view.progressShown, 1);
    EXPECT_TRUE(archiver.lines.empty());
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
}

TEST_F(PackagingRunTest, AnArchiverThatWritesNothingEndsAborted)
{
    // The archiver is found and started but leaves no volume. That ends as an abort, not as a
    // failure, and the empty work folder goes.
    volumes = 0;
    const RunResult r = start();
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_EQ(view.fileLabel, "Aborted");
    EXPECT_EQ(view.hintLine, "") << "the archiver ran: nothing to tell";
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
}

// Refused by the checks: no work folder, no archiver started; the reason
// names the other choice of each kind of run.
TEST_F(PackagingRunTest, AMissingArchiverIsRefusedBeforeAnyWorkFolder)
{
    archiver.found = false;
    struct Case {
        LaunchMode mode;
        bool zips;
        const char* reason;
    };
    // Attended, the reason points to the Zip page; unattended, to the command line option. The
    // third case turns zips off to show that the refusal does not depend on them.
    const Case cases[] = {
        {LaunchMode::Interactive, true,
         "rar was not found: install the package \"rar\" (in Debian's non-free "
         "section), or choose Ace on the Zip page"},
        {LaunchMode::Unattended, true,
         "rar was not found: install the package \"rar\" (in Debian's non-free "
         "section), or start with --archiver=ace"},
        {LaunchMode::Unattended, false,
         "rar was not found: install the package \"rar\" (in Debian's non-free "
         "section), or start with --archiver=ace"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.reason) + (c.zips ? "" : ", volumes only"));
        state.session.launchMode = c.mode;
        job.setWrapInZips(c.zips);
        const RunResult r = start();
        EXPECT_TRUE(r.stoppedByCheck);
        // The wording is compared whole, because the advice at its end is the part that differs
        // between the modes.
        EXPECT_EQ(r.validation.reason, c.reason);
        EXPECT_TRUE(archiver.lines.empty());
        EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
    }
}

// Found by the checks, gone when it is started.
TEST_F(PackagingRunTest, AnArchiverGoneAfterTheChecksIsNamedUnderAborted)
{
    // Unattended, so that the ending also carries the reason for standard error.
    state.session.launchMode = LaunchMode::Unattended;
    struct Case {
        Archiver archiver;
        const char* hintStart;
    };
    for (const Case c : {Case{Archiver::Rar, "rar was not found: install the package \"rar\""},
                         Case{Archiver::Ace, "ace was not found: it comes with Zarvo32"}}) {
        // found stays true, so the checks pass, and started makes the launch itself fail. It is
        // set in each pass because the end of the pass before turned it on again.
        job.setArchiver(c.archiver);
        volumes = 0;
        archiver.started = false;
        const RunResult r = start();
        EXPECT_EQ(view.fileLabel, "Aborted");
        // rfind with position 0 can match at the very start only, which makes this a test for a
        // prefix.
        EXPECT_EQ(view.hintLine.rfind(c.hintStart, 0), 0u) << view.hintLine;
        EXPECT_EQ(r.end.reason, view.hintLine) << "an unattended run says the same on standard error";
        EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());

        // The next run starts without the old hint.
        archiver.started = true;
        // The archiver now starts and again writes nothing, so this run ends without a reason of
        // its own. A hint seen here could only be the old one.
        volumes = 0;
        start();
        EXPECT_EQ(view.hintLine, "");
    }
}

TEST_F(PackagingRunTest, AZipErrorSaysWhyAndGivesTheWindowBack)
{
    // A folder of the first zip's name: the zip cannot take its name.
    dir.folder("zips/demo01.zip");
    // The folder counts as an existing zip name, so the attended run asks about overwriting first.
    // Answering Ok lets it go on to the failure when the zip is named.
    dialogs.answerMessage(Button::Ok);
    const RunResult r = start();
    EXPECT_TRUE(fs::is_directory(zips / "demo01.zip"));
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_EQ(view.fileLabel, "Failed");
    // The reason comes first, and a second line tells where the volumes are, since they are all
    // that is left of the work.
    EXPECT_EQ(view.hintLine,
              "cannot name the finished zip demo01.zip: Is a directory\n3 volumes remain in " + workFolder.string());
    EXPECT_EQ(view.zipNameLabel, "") << "no zip reads as if still being made";
    EXPECT_EQ(view.zipCountLabel, "");
    // The window must be usable after a failure: the list bar is enabled, the busy state is off
    // and the source panel shows the source again.
    EXPECT_TRUE(view.listBarEnabled);
    EXPECT_FALSE(view.busy);
    EXPECT_EQ(view.sourcePanel, job.sourcePath());
    // Volumes are counted by themselves because the folder holds the release record beside them.
    EXPECT_EQ(VolumesIn(workFolder).size(), 3u);
    EXPECT_TRUE(HoldsReleaseRecord(workFolder)) << "a failed run keeps the record with its volumes";
}

// The archiver stops part way, with each kind of status it has: no zip is
// made, the volumes it wrote stay, and the run ends through its failure
// exit with one line naming the archiver, the status and its last error.
TEST_F(PackagingRunTest, AnArchiverThatEndsWithAFailureStatusEndsTheRunBeforeAnyZip)
{
    struct Case {
        int status;
        const char* errors;
        const char* reason;
    };
    // Where the archiver says something, its text opens with an empty line. The reason takes the
    // line after that and drops the system's message below it. With no text at all, the reason
    // ends after the status.
    const Case cases[] = {
        {1, "\nCannot open /src/demo/b.bin\nPermission denied\n",
         "rar ended with status 1: Cannot open /src/demo/b.bin"},
        {2, "\nUnexpected end of archive\n", "rar ended with status 2: Unexpected end of archive"},
        {5, "\nWrite error in the file /w/demo.part3.rar\nNo such file or directory",
         "rar ended with status 5: Write error in the file /w/demo.part3.rar"},
        {6, "\nCannot open /src/demo/c.bin\nNo such file or directory\n",
         "rar ended with status 6: Cannot open /src/demo/c.bin"},
        {8, "\nNot enough memory\n", "rar ended with status 8: Not enough memory"},
        {9, "\nCannot create /w/demo.part3.rar\nNo space left on device\n",
         "rar ended with status 9: Cannot create /w/demo.part3.rar"},
        {255, "\nUser break\n", "rar ended with status 255: User break"},
        {128 + 9, "", "rar ended with status 137"}, // killed by a signal: nothing said
    };
    volumes = 2; // of the three the set needs
    for (const auto mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
        state.session.launchMode = mode;
        const bool attended = mode == LaunchMode::Interactive;
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(attended ? "attended, " : "unattended, ") + c.reason);
            archiver.exitCode = c.status;
            archiver.errorOutput = c.errors;
            // The view outlives each pass, so the hint is cleared and the label gets a marker
            // value; a result left by the case before cannot pass for this one's.
            view.hintLine.clear();
            view.fileLabel = "before";
            view.sourcePanel = job.sourcePath();
            const RunResult r = start();

            EXPECT_TRUE(FileNamesIn(zips).empty()) << "no zip is made";
            // Both finished volumes stay although the set is incomplete, and nothing else is left
            // beside them.
            EXPECT_EQ(FileNamesIn(workFolder), (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar"}));
            EXPECT_NE(view.fileLabel, "Ripping complete");
            EXPECT_TRUE(sound.played.empty());
            EXPECT_FALSE(view.minimized);
            EXPECT_TRUE(view.listBarEnabled);
            EXPECT_EQ(view.sourcePanel, job.sourcePath());
            EXPECT_EQ(state.run.zipCount, 0);
            // Attended, the reason and the volumes left over take two lines of the hint.
            // Unattended, the hint stays empty and the same two parts are joined by a semicolon in
            // the reason of an immediate end with the failure code.
            if (attended) {
                EXPECT_EQ(r.end, EndDecision{});
                EXPECT_EQ(view.fileLabel, "Failed");
                EXPECT_EQ(view.hintLine, std::string(c.reason) + "\n2 volumes remain in " + workFolder.string());
            } else {
                EXPECT_EQ(r.end, (EndDecision{EndDecision::Kind::EndNow, kExitRunFailed,
                                              std::string(c.reason) + "; 2 volumes remain in " + workFolder.string()}));
                EXPECT_EQ(view.hintLine, "");
            }
        }
    }
}

// ace removes what it wrote when it refuses; its own words are the reason
// and the empty work folder goes.
TEST_F(PackagingRunTest, AnAceRefusalIsTheReasonAndLeavesNoWorkFolder)
{
    job.setArchiver(Archiver::Ace);
    volumes = 0;
    archiver.exitCode = 1;
    // The line already begins with the archiver's name. The reason drops that prefix, since its
    // own opening, "ace ended with status 1", names the archiver before.
    archiver.errorOutput = "ace: the file is too large for an ACE archive (4 GiB or more): /src/demo/big.iso\n";
    const char* reason = "ace ended with status 1: the file is too large for an ACE archive (4 GiB or more): "
                         "/src/demo/big.iso";
    const RunResult attended = start();
    EXPECT_EQ(attended.end, EndDecision{});
    EXPECT_EQ(view.hintLine, reason);
    // No volume exists here either, but the failure status decides: this is not an abort. Nothing
    // is said of remaining volumes because there are none.
    EXPECT_NE(view.fileLabel, "Aborted");
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());

    state.session.launchMode = LaunchMode::Unattended;
    EXPECT_EQ(start().end, (EndDecision{EndDecision::Kind::EndNow, kExitRunFailed, reason}));
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty());
}

// Abort (or a signal) while the archiver runs: it is stopped, the volumes it
// finished stay, the one it was writing goes, and the run ends as aborted.
TEST_F(PackagingRunTest, AbortWhileTheArchiverRunsStopsItAndKeepsTheFinishedVolumes)
{
    job.setVolumeSize(1); // volumes of 500,000 bytes
    // This replaces the fixture's action, so it has to set workFolder itself from the command
    // line; the checks below read it.
    archiver.action = [this](const std::string& cmdline) {
        workFolder = ArchiveFolderOf(cmdline);
        writeNoiseFile(workFolder / "demo.part1.rar", 500000, 1);
        writeNoiseFile(workFolder / "demo.part2.rar", 500000, 2);
        writeNoiseFile(workFolder / "demo.part3.rar", 123456, 3); // cut off
    };
    for (const auto mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
        state.session.launchMode = mode;
        SCOPED_TRACE(isUnattended(mode) ? "unattended" : "attended");
        view.sourcePanel = job.sourcePath();
        // The abort comes from inside the run, when the view processes events. A non-empty lines
        // shows that the archiver has been started, and the test of abortRequested keeps the hook
        // from asking twice.
        view.onProcessEvents = [&] {
            if (!archiver.lines.empty() && !state.run.abortRequested)
                AbortRun(view, state, writer, isUnattended(mode) ? "SIGTERM" : "");
        };
        // The hook reads lines to tell whether the archiver runs. Entries left from the attended
        // pass would make it abort the second run before its archiver starts.
        archiver.lines.clear();
        const RunResult r = start();

        ASSERT_TRUE(archiver.options.stopRequested);
        EXPECT_TRUE(FileNamesIn(zips).empty());
        // The third file has 123,456 of 500,000 bytes and is the one being written, so it alone is
        // removed.
        EXPECT_EQ(FileNamesIn(workFolder), (std::vector<std::string>{"demo.part1.rar", "demo.part2.rar"}));
        EXPECT_EQ(view.fileLabel, "Aborted");
        EXPECT_TRUE(view.listBarEnabled);
        EXPECT_FALSE(view.minimized);
        // The signal's name given to AbortRun comes back in the reason. An unattended abort closes
        // the window with the failure code, where an archiver's failure ends the program at once.
        if (isUnattended(mode))
            EXPECT_EQ(r.end,
                      (EndDecision{EndDecision::Kind::CloseWindow, kExitRunFailed,
                                   "the run was aborted by SIGTERM; 2 volumes remain in " + workFolder.string()}));
        else
            EXPECT_EQ(r.end, EndDecision{});
        // Kept volumes would otherwise stay on the drive into the next pass.
        fs::remove_all(workFolder);
    }
}

TEST_F(PackagingRunTest, AbortWhileTheWindowIsMinimisedStartsNoArchiver)
{
    // Puts the abort between minimising the window and starting the archiver. The hook has no
    // guard, so it may ask again for as long as the window is minimised.
    view.onProcessEvents = [&] {
        if (view.minimized)
            AbortRun(view, state, writer);
    };
    const RunResult r = start();
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_TRUE(archiver.lines.empty());
    EXPECT_EQ(view.fileLabel, "Aborted");
    EXPECT_TRUE(FileNamesIn(dir.path() / "drive").empty()) << "the empty work folder is removed";
}

// A request holds until its run has ended; the next run forgets it.
TEST_F(PackagingRunTest, AnAbortIsForgottenWhenTheNextRunStarts)
{
    state.session.savedSourcePath = view.sourcePanel; // an earlier run has ended
    AbortRun(view, state, writer);                    // and Abort is clicked after it
    // The request must really be pending here, or the complete run below would prove nothing.
    ASSERT_TRUE(state.run.abortRequested);
    const RunResult r = start();
    EXPECT_EQ(r.end, EndDecision{});
    EXPECT_EQ(view.fileLabel, "Ripping complete");
    EXPECT_EQ(FileNamesIn(zips), (std::vector<std::string>{"demo01.zip", "demo02.zip", "demo03.zip"}));
}

// The archiver's output goes to the program's files, never to its streams.
TEST_F(PackagingRunTest, TheArchiverWritesIntoTheProgramsOutputFiles)
{
    start();
    // The scripted archiver keeps the options it was given, so the paths can be compared after the
    // run.
    EXPECT_EQ(archiver.options.outputFile, places.archiverOutput());
    EXPECT_EQ(archiver.options.errorFile, places.archiverErrors());
    EXPECT_TRUE(archiver.options.whileWaiting);
}

// However a run ends, the skip file and what the archiver wrote, which name
// the source's files, are gone. Volumes left over stay in their folder for
// the user's eyes only, but those of a volumes-only release, whose folder
// takes the user's umask.
enum class Ending { Completed, VolumesOnly, ArchiverFailure, Aborted, ZipFailure };

// The names become part of the test names. The switch has no default, so a compiler can warn when
// an enumerator is missing; the return after it serves only a value outside the enumeration.
std::string EndingName(Ending ending)
{
    switch (ending) {
    case Ending::Completed:
        return "Completed";
    case Ending::VolumesOnly:
        return "VolumesOnly";
    case Ending::ArchiverFailure:
        return "ArchiverFailure";
    case Ending::Aborted:
        return "Aborted";
    case Ending::ZipFailure:
        return "ZipFailure";
    }
    return {};
}

// WithParamInterface adds a parameter to an existing fixture, so these tests keep the set-up the
// ones above use.
class PackagingRunEnding : public PackagingRunTest, public testing::WithParamInterface<Ending> {
protected:
    // Changes the one thing that leads to the given ending and must be called before start().
    // Completed needs no change.
    void endAs(Ending ending)
    {
        switch (ending) {
        case Ending::Completed:
            break;
        case Ending::VolumesOnly:
            job.setWrapInZips(false);
            break;
        case Ending::ArchiverFailure:
            // The volumes are written all the same; the status alone makes the run fail.
            archiver.exitCode = 5;
            break;
        case Ending::Aborted:
            // Runs while the scripted archiver is at work, so the abort finds a started archiver
            // and files to clean up.
            archiver.whileRunning = [this] { AbortRun(view, state, writer); };
            break;
        case Ending::ZipFailure:
            dir.folder("zips/demo01.zip");
            break;
        }
    }
};

TEST_P(PackagingRunEnding, DeletesTheSkipFileAndTheArchiversOutput)
{
    // Unattended, the run asks nothing, so the folder in the way in the ZipFailure case needs no
    // queued answer.
    state.session.launchMode = LaunchMode::Unattended;
    // A skip list is needed for a skip file to exist at all; without one, its absence at the end
    // would prove nothing.
    job.setSkipList(job.sourcePath() + "/a/*.*\r\n");
    archiver.errorOutput = "\nWrite error in the file demo.part3.rar\n";
    // Wraps the fixture's action: the capture takes the old one before the assignment replaces it.
    // It is called first so that the volumes are written before workFolder is looked at.
    archiver.action = [this, volumesOf = archiver.action](const std::string& cmdline) {
        volumesOf(cmdline);
        // Gives the output file real content, so that its deletion can be seen.
        writeBytes(archiver.options.outputFile, "Creating archive demo.part1.rar\n");
        EXPECT_EQ(FileMode(workFolder), 0700u) << "while the archiver writes";
        EXPECT_TRUE(fs::exists(places.skipFile()));
    };
    endAs(GetParam());
    start();
    // Shows that the action ran, and with it the checks made inside it.
    EXPECT_FALSE(archiver.lines.empty());
    for (const auto& file : {places.skipFile(), places.archiverOutput(), places.archiverErrors()})
        EXPECT_FALSE(fs::exists(file)) << file.filename();
    // The folder is private while the archiver writes and takes the umask's mode only when it
    // becomes the release itself. After Completed there is no folder left to look at.
    if (GetParam() == Ending::VolumesOnly) {
        EXPECT_EQ(FileMode(workFolder), modeByUmask(0777));
    } else if (GetParam() != Ending::Completed) {
        EXPECT_EQ(FileMode(workFolder), 0700u) << "the volumes left over";
    }
}

// The last argument turns the parameter into a readable test name instead of an index.
INSTANTIATE_TEST_SUITE_P(Endings, PackagingRunEnding,
                         testing::Values(Ending::Completed, Ending::VolumesOnly, Ending::ArchiverFailure,
                                         Ending::Aborted, Ending::ZipFailure),
                         [](const auto& info) { return EndingName(info.param); });

} // namespace
