/*
 * Checks the tests a job has to pass before the archiver starts. ValidateRun goes through its
 * rules in a fixed order and stops at the first one broken, with an outcome that depends on the
 * launch mode: attended it opens a page, mostly with a message, and unattended it ends the program
 * with a reason on one line. The tests start from a job that passes, break one rule, and compare
 * both forms. Most of them work on real files in a temporary folder, while the dialogs, the
 * launcher and the archiver are replaced by scripted ones. Some rules are also asked when a job is
 * loaded, and these must give the same reason there.
 */
#include "run/RunValidation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <unistd.h>

#include "DeepPath.h"
#include "Fakes.h"
#include "ReadOnlyMount.h"
#include "ScriptedArchiver.h"
#include "TempDir.h"
#include "ZipContents.h"
#include "analysis/VolumePlan.h"
#include "extras/SettingsFile.h"
#include "extras/ZipCommentFile.h"
#include "job/Notation.h"
#include "run/CheckLoadedJob.h"
#include "run/JobRules.h"
#include "run/VolumeNames.h"
#include "run/ZipsOfOtherUsers.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// A complete job: every check passes until a test changes it.
struct ValidationFixture {
    // The files and numbers are used by the tests below. The diz has two lines, the first of 8
    // characters, which decides what numbering fits. The zip folder is empty, so no duplicate
    // question comes up, and 5 MB in volumes of size 3 stays far below the limit of 999 volumes.
    ValidationFixture()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        zips = dir.folder("zips");
        job.setSourcePath(dir.folder("src").string());
        job.setDizPath(dir.file("user/file_id.diz", "line one\r\nline two of the release\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        job.setZipFolder(zips.string());
        job.setArchiveName("demo");
        job.setVolumeSize(3);
        state.source.sizeMB = 5;
    }

    // Reads the members as they are now, so a test can change the job or the launch mode and
    // validate again.
    RunValidation validate() { return ValidateRun(job, state, places, archiver, dialogs, launcher); }

    TempDir dir;
    ProgramPlaces places;
    fs::path zips;
    PackagingJob job;
    JobState state;
    ScriptedDialogs dialogs;
    RecordingLauncher launcher;
    ScriptedArchiver archiver;
};

// The fixture is a plain struct so that it can serve twice: as the base of a test, and as a local
// object that table tests build anew for each row. In a new one, neither files nor job changes of
// an earlier row can make a later one pass or fail.
class RunValidationTest : public testing::Test, protected ValidationFixture {};

using R = RunValidation::Result;

// The result holds for both launch modes, despite the field's name; the page, the focus and the
// message are compared only for the attended run.
struct Row {
    const char* what;
    std::function<void(PackagingJob&, JobState&, const TempDir&)> setup;
    R attended;
    Page page;
    Focus focus;
    const char* message; // attended; "" for none; {dir} stands for the test folder
};

// The table is built before any test folder exists, so its messages carry a mark that is filled in
// here. Just the first mark is replaced, and a text without one comes back unchanged.
std::string withTestFolder(std::string text, const TempDir& dir)
{
    const std::string mark = "{dir}";
    if (const auto at = text.find(mark); at != std::string::npos)
        text.replace(at, mark.size(), dir.path().string());
    return text;
}

// A work drive of the test folder, with the mode given.
std::string workDrive(const TempDir& d, fs::perms perms)
{
    const fs::path drive = d.folder("drive");
    // The mode is set after the folder is made, since the umask could take write bits away from a
    // new folder but does not touch an explicit change.
    fs::permissions(drive, perms);
    return drive.string();
}

// The rows keep only a pointer to their message, so these joined strings must live as long as the
// table. They also have to stand above it: objects of one source file are initialised from top to
// bottom.
const std::string kProcSource = std::string(kSourceOnPseudoFileSystem) + "\n/proc";
const std::string kSysSource = std::string(kSourceOnPseudoFileSystem) + "\n/sys/kernel";

// Most rows break one rule. Those named "before" break two, and the page they expect shows which
// check comes first: the source before the diz, the name before the work drive, the work drive
// before the zip folder, and the zip folder before the zip comment. Moving a check past another in
// that chain fails here.
const Row kRows[] = {
    {"a complete job", [](auto&, auto&, auto&) {}, R::Passed, Page::None, Focus::None, ""},
    {"volumes only with empty diz, nfo and zip folder",
     [](PackagingJob& j, JobState&, const TempDir&) {
         // Without zips the diz, the nfo and the zip folder are not used, and an empty source
         // passes too. The archive name, the work drive and the kind of file system the source is
         // on are still checked, as later rows show.
         j.setWrapInZips(false);
         j.setDizPath("");
         j.setNfoPath("");
         j.setZipFolder("");
         j.setSourcePath("");
     },
     R::Passed, Page::None, Focus::None, ""},
    {"empty source", [](PackagingJob& j, auto&, auto&) { j.setSourcePath(""); }, R::Stopped, Page::Source, Focus::None,
     ""},
    {"empty diz", [](PackagingJob& j, auto&, auto&) { j.setDizPath(""); }, R::Stopped, Page::Diz, Focus::None, ""},
    {"numbering without column",
     [](PackagingJob& j, auto&, auto&) {
         // With numbering on, both boxes are needed: this row leaves the column empty and the next
         // one the line, and the focus goes to the empty box.
         j.setDizAutoNumber(true);
         j.setDizLine("1");
     },
     R::Stopped, Page::Diz, Focus::DizColumn, ""},
    {"numbering without line",
     [](PackagingJob& j, auto&, auto&) {
         j.setDizAutoNumber(true);
         j.setDizColumn("1");
     },
     R::Stopped, Page::Diz, Focus::DizLine, ""},
    {"the source is checked before the diz",
     [](PackagingJob& j, auto&, auto&) {
         j.setSourcePath("");
         j.setDizPath("");
     },
     R::Stopped, Page::Source, Focus::None, ""},
    {"empty nfo", [](PackagingJob& j, auto&, auto&) { j.setNfoPath(""); }, R::Stopped, Page::Nfo, Focus::None, ""},
    {"empty zip folder", [](PackagingJob& j, auto&, auto&) { j.setZipFolder(""); }, R::Stopped, Page::Zip, Focus::None,
     ""},
    {"empty name", [](PackagingJob& j, auto&, auto&) { j.setArchiveName(""); }, R::Stopped, Page::Zip,
     Focus::ArchiveName, ""},
    {"empty name without zips",
     [](PackagingJob& j, auto&, auto&) {
         j.setWrapInZips(false);
         j.setArchiveName("");
     },
     R::Stopped, Page::Zip, Focus::ArchiveName, ""},
    {"space in the name", [](PackagingJob& j, auto&, auto&) { j.setArchiveName("de mo"); }, R::Stopped, Page::Zip,
     Focus::ArchiveName, kSpacesInName},
    {"a slash in the name", [](PackagingJob& j, auto&, auto&) { j.setArchiveName("../up"); }, R::Stopped, Page::Zip,
     Focus::ArchiveName, kPathsInName},
    {"the name ..", [](PackagingJob& j, auto&, auto&) { j.setArchiveName(".."); }, R::Stopped, Page::Zip,
     Focus::ArchiveName, kPathsInName},
    {"a NUL in the name", [](PackagingJob& j, auto&, auto&) { j.setArchiveName(std::string("de\0mo", 5)); }, R::Stopped,
     Page::Zip, Focus::ArchiveName, kPathsInName},
    {"a line feed in the name without zips",
     [](PackagingJob& j, auto&, auto&) {
         // A name that is not a plain file name is refused without zips as well, since the volumes
         // carry it too.
         j.setWrapInZips(false);
         j.setArchiveName("de\nmo");
     },
     R::Stopped, Page::Zip, Focus::ArchiveName, kPathsInName},
    {"a backslash in the name", [](PackagingJob& j, auto&, auto&) { j.setArchiveName("de\\mo"); }, R::Stopped,
     Page::Zip, Focus::ArchiveName, kBackslashInName},
    {"a backslash in the name of ace volumes without zips",
     [](PackagingJob& j, auto&, auto&) {
         // Wrapping in zips is off, so the rule cannot rest on unzip programs alone: ace itself
         // takes the backslash for a folder separator.
         j.setWrapInZips(false);
         j.setArchiver(Archiver::Ace);
         j.setArchiveName("..\\up");
     },
     R::Stopped, Page::Zip, Focus::ArchiveName, kBackslashInName},
    {"two dots inside the name", [](PackagingJob& j, auto&, auto&) { j.setArchiveName("de..v2"); }, R::Passed,
     Page::None, Focus::None, ""},
    {"numbering line beyond the diz",
     [](PackagingJob& j, auto&, auto&) {
         j.setDizAutoNumber(true);
         j.setDizLine("9");
         j.setDizColumn("1");
     },
     R::Stopped, Page::Diz, Focus::DizLine, "Line number too high"},
    {"numbering that fits",
     [](PackagingJob& j, auto&, auto&) {
         j.setDizAutoNumber(true);
         j.setDizLine("2");
         j.setDizColumn("3");
     },
     R::Passed, Page::None, Focus::None, ""},
    {"zip folder below a plain file",
     [](PackagingJob& j, JobState&, const TempDir& d) { j.setZipFolder((d.file("plain", "x") / "zips").string()); },
     R::Stopped, Page::Zip, Focus::None, "Zip directory can't be written (Not a directory)"},
    {"zip folder is a plain file",
     [](PackagingJob& j, JobState&, const TempDir& d) { j.setZipFolder(d.file("zips.txt", "x").string()); }, R::Stopped,
     Page::Zip, Focus::None, "Zip directory can't be written (Not a directory)"},
    {"zip folder gone",
     [](PackagingJob& j, JobState&, const TempDir& d) { j.setZipFolder((d.path() / "gone").string()); }, R::Stopped,
     Page::Zip, Focus::None, "Zip directory can't be written (No such file or directory)"},
    {"volumes only with a zip folder that cannot be written",
     [](PackagingJob& j, JobState&, const TempDir& d) {
         // The folder could not be used for zips, but none will be written, so it must not stop
         // the run.
         j.setWrapInZips(false);
         j.setZipFolder((d.file("plain", "x") / "zips").string());
     },
     R::Passed, Page::None, Focus::None, ""},
    {"a work drive others can write to",
     [](PackagingJob& j, JobState&, const TempDir& d) { j.setWorkDrive(workDrive(d, fs::perms::all)); }, R::Stopped,
     Page::Source, Focus::None, "Work drive can be written by other users without the sticky bit\n{dir}/drive"},
    {"a work drive others can write to with the sticky bit",
     [](PackagingJob& j, JobState&, const TempDir& d) {
         // In a folder with the sticky bit, users can delete or rename only their own entries, so
         // others cannot swap the run's work folder for another.
         j.setWorkDrive(workDrive(d, fs::perms::all | fs::perms::sticky_bit));
     },
     R::Passed, Page::None, Focus::None, ""},
    {"a work drive only the user can write to",
     [](PackagingJob& j, JobState&, const TempDir& d) {
         // Mode 0741: the group can read and others can enter, but neither can write. Only the
         // write bits matter to this check.
         j.setWorkDrive(workDrive(d, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_exec));
     },
     R::Passed, Page::None, Focus::None, ""},
    {"volumes only on a work drive others can write to",
     [](PackagingJob& j, JobState&, const TempDir& d) {
         j.setWrapInZips(false);
         j.setWorkDrive(workDrive(d, fs::perms::all));
     },
     R::Stopped, Page::Source, Focus::None,
     "Work drive can be written by other users without the sticky bit\n{dir}/drive"},
    {"the name before the work drive",
     [](PackagingJob& j, JobState&, const TempDir& d) {
         j.setArchiveName("");
         j.setWorkDrive(workDrive(d, fs::perms::all));
     },
     R::Stopped, Page::Zip, Focus::ArchiveName, ""},
    {"the work drive before the zip folder",
     [](PackagingJob& j, JobState&, const TempDir& d) {
         j.setWorkDrive(workDrive(d, fs::perms::all));
         j.setZipFolder((d.path() / "gone").string());
     },
     R::Stopped, Page::Source, Focus::None,
     "Work drive can be written by other users without the sticky bit\n{dir}/drive"},
    {"the name before the zip folder",
     [](PackagingJob& j, JobState&, const TempDir& d) {
         j.setArchiveName("");
         j.setZipFolder((d.path() / "gone").string());
     },
     R::Stopped, Page::Zip, Focus::ArchiveName, ""},
    {"comment copy missing",
     [](PackagingJob&, JobState& s, const TempDir& d) {
         // Only the path is set and no file is made, so the comment is switched on with nothing to
         // read.
         s.settings.zipCommentOn = true;
         s.settings.zipCommentPath = (d.path() / "prog/temp/header.txt").string();
     },
     R::Stopped, Page::None, Focus::None, kZipHeaderMissing},
    {"comment copy is a folder",
     [](PackagingJob&, JobState& s, const TempDir& d) {
         s.settings.zipCommentOn = true;
         // Something exists at this path, but it is a folder, and it gets the same message as a
         // missing file.
         s.settings.zipCommentPath = d.folder("prog/temp/header.txt").string();
     },
     R::Stopped, Page::None, Focus::None, kZipHeaderMissing},
    {"comment of 32001 bytes",
     [](PackagingJob&, JobState& s, const TempDir& d) {
         // One byte above the limit; the row after it has exactly 32000 bytes and passes.
         s.settings.zipCommentOn = true;
         s.settings.zipCommentPath = d.file("prog/temp/header.txt", std::string(32001, 'x')).string();
     },
     R::Stopped, Page::None, Focus::None, kZipHeaderTooLarge},
    {"comment of exactly 32000 bytes with 8-bit bytes",
     [](PackagingJob&, JobState& s, const TempDir& d) {
         s.settings.zipCommentOn = true;
         s.settings.zipCommentPath = d.file("prog/temp/header.txt", std::string(32000, '\xdb')).string();
     },
     R::Passed, Page::None, Focus::None, ""},
    {"comment holding the end signature",
     [](PackagingJob&, JobState& s, const TempDir& d) {
         // Programs look for the end record of a zip by searching backwards for PK 05 06. The
         // comment is stored behind the true end record, so the same four bytes in it could be
         // found first.
         s.settings.zipCommentOn = true;
         s.settings.zipCommentPath = d.file("prog/temp/header.txt", std::string("art\r\nPK\x05\x06 more\r\n")).string();
     },
     R::Stopped, Page::None, Focus::None, kZipHeaderHoldsEndSignature},
    {"comment holding other zip signatures",
     [](PackagingJob&, JobState& s, const TempDir& d) {
         // Other signatures do no harm in a comment, and PK 05 05 shows that all four bytes have
         // to match.
         s.settings.zipCommentOn = true;
         s.settings.zipCommentPath =
             d.file("prog/temp/header.txt", std::string("PK\x03\x04 PK\x05\x05 PK\x01\x02")).string();
     },
     R::Passed, Page::None, Focus::None, ""},
    {"comment off, its copy missing",
     [](PackagingJob&, JobState& s, const TempDir& d) {
         // The comment is left off here, so its path is not looked at.
         s.settings.zipCommentPath = (d.path() / "prog/temp/gone.txt").string();
     },
     R::Passed, Page::None, Focus::None, ""},
    {"the zip folder before the comment",
     [](PackagingJob& j, JobState& s, const TempDir& d) {
         j.setZipFolder((d.path() / "gone").string());
         s.settings.zipCommentOn = true;
         s.settings.zipCommentPath = (d.path() / "prog/temp/gone.txt").string();
     },
     R::Stopped, Page::Zip, Focus::None, "Zip directory can't be written (No such file or directory)"},
    {"size 1 with 600 MB",
     [](PackagingJob& j, JobState& s, auto&) {
         // Size 1 is estimated at 500,000 bytes a volume, so 600 MB need about 1200 volumes, more
         // than the 999 allowed.
         j.setVolumeSize(1);
         s.source.sizeMB = 600;
     },
     R::Stopped, Page::None, Focus::None, kTooManyVolumes},
    {"exactly 999 volumes",
     [](PackagingJob& j, JobState& s, auto&) {
         // 499.5 MB divided by 0.5 MB is exactly 999, the highest number that passes. Both values
         // are exact in a float, so no rounding can push the result over the limit.
         j.setVolumeSize(1);
         s.source.sizeMB = 499.5f;
     },
     R::Passed, Page::None, Focus::None, ""},
    {"a source on the proc file system", [](PackagingJob& j, auto&, auto&) { j.setSourcePath("/proc"); }, R::Stopped,
     Page::Source, Focus::None, kProcSource.c_str()},
    {"a source on the sys file system without zips",
     [](PackagingJob& j, auto&, auto&) {
         j.setWrapInZips(false);
         j.setSourcePath("/sys/kernel");
     },
     R::Stopped, Page::Source, Focus::None, kSysSource.c_str()},
    {"size 0 with 600 MB",
     [](PackagingJob& j, JobState& s, auto&) {
         // The same 600 MB pass with size 0, so the volume limit does not apply to that size.
         j.setVolumeSize(0);
         s.source.sizeMB = 600;
     },
     R::Passed, Page::None, Focus::None, ""},
};

TEST_F(RunValidationTest, ChecksInTheirOrderAttendedAndUnattended)
{
    for (const auto& row : kRows) {
        for (LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
            SCOPED_TRACE(std::string(row.what) + (mode == LaunchMode::Interactive ? " attended" : " unattended"));
            // Built inside both loops, so the attended and the unattended run of a row each start
            // from untouched files.
            ValidationFixture fresh;
            fresh.state.session.launchMode = mode;
            row.setup(fresh.job, fresh.state, fresh.dir);
            // Taken after the setup, which may itself add files. The comparison below then shows
            // that the checks leave nothing behind, not even a file made to try whether a folder
            // can be written.
            const auto before = FileNamesIn(fresh.dir.path());
            const RunValidation v = fresh.validate();

            EXPECT_EQ(v.result, row.attended);
            if (row.attended == R::Passed) {
                EXPECT_TRUE(v.outcome.isNone());
            } else if (mode == LaunchMode::Interactive) {
                EXPECT_FALSE(v.outcome.endProgram);
                EXPECT_EQ(v.outcome.page, row.page);
                EXPECT_EQ(v.outcome.focus, row.focus);
                // The two empty forms count as equal here: a row with an empty message expects an
                // outcome that holds no message at all.
                EXPECT_EQ(v.outcome.message ? v.outcome.message->text : "", withTestFolder(row.message, fresh.dir));
            } else {
                EXPECT_TRUE(v.outcome.endProgram);
                EXPECT_FALSE(v.outcome.message.has_value());
                // The exact words are not compared here; the tests below do so for many of the
                // rules.
                EXPECT_FALSE(v.outcome.reason.empty());
            }
            // The message is returned in the outcome and not shown by the check itself, so the
            // scripted dialogs must have seen nothing.
            EXPECT_TRUE(fresh.dialogs.messages.empty());
            EXPECT_EQ(FileNamesIn(fresh.dir.path()), before);
            EXPECT_TRUE(FileNamesIn(fresh.zips).empty());
        }
    }
}

TEST_F(RunValidationTest, AnUnattendedRunNamesTheWorkDriveOthersCanWriteTo)
{
    state.session.launchMode = LaunchMode::Unattended;
    const std::string drive = workDrive(dir, fs::perms::all);
    job.setWorkDrive(drive);
    // The same rule as in the table, but on one line: the drive follows a colon where the window
    // puts it on a line of its own.
    EXPECT_EQ(validate().outcome.reason,
              "the work drive can be written by other users and has no sticky bit: " + drive);
}

// ACE's folder separator is the backslash: with ace, a source name that
// holds one is refused by its path before the archiver; rar keeps it.
TEST_F(RunValidationTest, WithAceASourceNameHoldingABackslashIsRefused)
{
    // On Linux the backslash is an ordinary character, so this is one file in src/sub. Read as
    // separators, the backslashes would lead three folders up from there.
    const fs::path file = dir.file("src/sub/..\\..\\..\\escaped.txt", "out");
    // The loop variable hides the fixture's scripted archiver of the same name; validate() still
    // uses the member.
    for (const Archiver archiver : {Archiver::Rar, Archiver::Ace}) {
        for (const LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
            SCOPED_TRACE(std::string(archiver == Archiver::Ace ? "ace" : "rar") +
                         (mode == LaunchMode::Interactive ? " attended" : " unattended"));
            job.setArchiver(archiver);
            state.session.launchMode = mode;
            const RunValidation v = validate();
            if (archiver == Archiver::Rar) {
                // Rar stores the name as it is, so the same tree passes and the job goes on to the
                // next launch mode.
                EXPECT_TRUE(v.passed()) << v.reason;
                continue;
            }
            EXPECT_EQ(v.result, R::Stopped);
            // The reason is filled in for both launch modes, while the outcome carries it only for
            // the unattended one; the window gets its own text with the path below it.
            EXPECT_EQ(v.reason, "the ACE format cannot store " + file.string() +
                                    ": its name holds a backslash, which ACE takes for a folder separator");
            if (mode == LaunchMode::Unattended) {
                EXPECT_TRUE(v.outcome.endProgram);
                EXPECT_EQ(v.outcome.reason, v.reason);
            } else {
                EXPECT_EQ(v.outcome.page, Page::Source);
                ASSERT_TRUE(v.outcome.message);
                EXPECT_EQ(v.outcome.message->text, std::string(kAceCannotStoreBackslash) + "\n" + file.string());
            }
        }
    }
    // The source's own name is stored too.
    job.setArchiver(Archiver::Ace);
    // The file goes first, so the folder's own name is the only thing left that can be refused.
    fs::remove(file);
    job.setSourcePath(dir.folder("my\\game").string());
    EXPECT_NE(validate().reason.find("cannot store " + (dir.path() / "my\\game").string() + ":"), std::string::npos);
}

// A rule that the load check and the run's checks both ask gives an
// unattended start the same one line, whichever of them finds it.
TEST_F(RunValidationTest, ARuleBrokenGivesTheSameReasonOnLoadAndBeforeARun)
{
    // Each case breaks one rule by changing the job alone, so the load check and the run's checks
    // see the same fault.
    const struct {
        std::function<void(PackagingJob&)> breakRule;
        const char* reason;
    } cases[] = {
        {[](PackagingJob& j) { j.setSourcePath(""); }, "the job has no source"},
        {[](PackagingJob& j) { j.setDizPath(""); }, "the job has no diz"},
        {[](PackagingJob& j) { j.setDizAutoNumber(true), j.setDizLine("1"); }, "the diz numbering has no column"},
        {[](PackagingJob& j) { j.setDizAutoNumber(true), j.setDizColumn("1"); }, "the diz numbering has no line"},
        {[](PackagingJob& j) { j.setNfoPath(""); }, "the job has no nfo"},
        {[](PackagingJob& j) { j.setZipFolder(""); }, "the job has no zip folder"},
        {[](PackagingJob& j) { j.setArchiveName(""); }, "the job has no archive name"},
        {[](PackagingJob& j) { j.setArchiveName("de mo"); }, "the archive name holds a space"},
        {[](PackagingJob& j) { j.setArchiveName("de/mo"); }, "the archive name is not a plain file name"},
        {[](PackagingJob& j) { j.setArchiveName("de\\mo"); },
         "the archive name holds a backslash, which unzip programs take as a folder separator"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ValidationFixture fresh;
        fresh.state.session.launchMode = LaunchMode::Unattended;
        c.breakRule(fresh.job);
        // The load check gets copies of the job and the state, so nothing it changes can alter
        // what validate() finds afterwards.
        PackagingJob loaded(fresh.job);
        JobState atLoad = fresh.state;

        const Outcome load = CheckLoadedJob(loaded, atLoad, fresh.places, fresh.launcher);
        const RunValidation run = fresh.validate();

        EXPECT_EQ(load.reason, c.reason);
        EXPECT_TRUE(run.outcome.endProgram);
        EXPECT_EQ(run.outcome.reason, c.reason);
    }
}

// An unattended start whose numbering test fails says which test failed,
// in the words the window shows, on load and before a run alike.
TEST_F(RunValidationTest, AFailedNumberingTestSaysWhichInTheWindowsWords)
{
    // The fixture's diz: "line one" (8 characters), then a longer line.
    const struct {
        const char* column;
        const char* line;
        const char* reason;
    } cases[] = {
        {"5", "1", "the diz numbering test failed: Column number too high"},
        {"1", "3", "the diz numbering test failed: Line number too high"},
        {"abc", "1", "the diz numbering test failed: no usable number in the Column box"},
        {"1", "-3", "the diz numbering test failed: no usable number in the Line box"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.reason);
        ValidationFixture fresh;
        fresh.state.session.launchMode = LaunchMode::Unattended;
        fresh.job.setDizAutoNumber(true);
        fresh.job.setDizColumn(c.column);
        fresh.job.setDizLine(c.line);
        // Copies again, because the numbering test keeps its result in the state: a pass or
        // failure stored on load must not decide the check before the run.
        PackagingJob loaded(fresh.job);
        JobState atLoad = fresh.state;

        EXPECT_EQ(CheckLoadedJob(loaded, atLoad, fresh.places, fresh.launcher).reason, c.reason);
        const RunValidation run = fresh.validate();
        EXPECT_TRUE(run.outcome.endProgram);
        EXPECT_EQ(run.outcome.reason, c.reason);
    }
}

// An nfo or extra of a name another file of a zip has would take that
// file's place when the zip is unpacked.
TEST_F(RunValidationTest, AFileOfAZipsOtherNameIsRefusedNamingIt)
{
    // The expected reason is put together as the file refused, " has the name of " and the text in
    // `taken`. Two of these end in a space because a path follows them in the reason, which the
    // test leaves open.
    const struct {
        const char* what;
        std::function<std::string(PackagingJob&, const TempDir&)> setup; // gives the file refused, "" to pass
        const char* taken;
    } cases[] = {
        {"an nfo named like volume 1",
         [](PackagingJob& j, const TempDir& d) {
             j.setNfoPath(d.file("user/demo.part1.rar", "nfo").string());
             return j.nfoPath();
         },
         "a volume of the set"},
        {"an extra folder holding a volume's name",
         [](PackagingJob& j, const TempDir& d) {
             d.file("user/extras/a.txt", "a");
             // The volume would be demo.part2.rar. Names are compared without regard to case,
             // since on many systems both spellings mean the same file once unpacked.
             d.file("user/extras/Demo.Part2.RAR", "not a volume");
             j.setExtraKind(ExtraKind::Directory);
             j.setExtraPath((d.path() / "user/extras").string());
             return (d.path() / "user/extras/Demo.Part2.RAR").string();
         },
         "a volume of the set"},
        {"an extra named file_id.diz",
         [](PackagingJob& j, const TempDir& d) {
             // The extra lies in a folder of its own, so it does not clash on disk. In the zip
             // only the bare file name counts, and there it meets the diz.
             j.setExtraKind(ExtraKind::File);
             j.setExtraPath(d.file("user/extra/FILE_ID.DIZ", "x").string());
             return j.extraPath();
         },
         "the file_id.diz"},
        {"an extra named like the nfo in another case",
         [](PackagingJob& j, const TempDir& d) {
             j.setExtraKind(ExtraKind::File);
             j.setExtraPath(d.file("user/extra/Demo.NFO", "x").string());
             return j.extraPath();
         },
         "the nfo "},
        {"two extras differing in case",
         [](PackagingJob& j, const TempDir& d) {
             // Both names are extras, so one of them has to count as the first. The test expects
             // read.me to be refused, which fixes the order with upper case first, however the
             // folder happens to list its files.
             d.file("user/extras/read.me", "a");
             d.file("user/extras/READ.ME", "b");
             j.setExtraPath((d.path() / "user/extras").string());
             return (d.path() / "user/extras/read.me").string();
         },
         "the extra file "},
        {"an ace volume's name while it is written",
         [](PackagingJob& j, const TempDir& d) {
             j.setArchiver(Archiver::Ace);
             // An ace volume can carry the ending .partial while it is written, so that form of
             // the name is reserved too.
             j.setNfoPath(d.file("user/demo.c07.partial", "nfo").string());
             return j.nfoPath();
         },
         "a volume of the set"},
        {"a rar name with the ace program",
         [](PackagingJob& j, const TempDir& d) {
             j.setArchiver(Archiver::Ace);
             // Passes because only names of the job's own archiver are reserved: with ace no
             // demo.part1.rar will be written.
             j.setNfoPath(d.file("user/demo.part1.rar", "nfo").string());
             return std::string();
         },
         ""},
        {"names that only begin as a volume's",
         [](PackagingJob& j, const TempDir& d) {
             // Both begin like a volume but end differently, so comparing only the beginning would
             // refuse too much.
             d.file("user/extras/demo.rar.txt", "a");
             d.file("user/extras/demo.part1.nfo", "b");
             j.setExtraPath((d.path() / "user/extras").string());
             return std::string();
         },
         ""},
    };
    for (const auto& c : cases) {
        for (LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
            SCOPED_TRACE(std::string(c.what) + (mode == LaunchMode::Interactive ? " attended" : " unattended"));
            ValidationFixture fresh;
            fresh.state.session.launchMode = mode;
            // The setup writes its files first; the list of names is taken after it, so that a
            // file left by the check would show.
            const std::string refused = c.setup(fresh.job, fresh.dir);
            const auto before = FileNamesIn(fresh.dir.path());
            const RunValidation v = fresh.validate();
            EXPECT_EQ(FileNamesIn(fresh.dir.path()), before);
            if (refused.empty()) {
                EXPECT_EQ(v.result, R::Passed) << v.reason;
                continue;
            }
            EXPECT_EQ(v.result, R::Stopped);
            // A search and not a full comparison, because the reason goes on after the words
            // checked here.
            EXPECT_NE(v.reason.find(refused + " has the name of " + c.taken), std::string::npos) << v.reason;
            if (mode == LaunchMode::Interactive) {
                EXPECT_EQ(v.outcome.page, Page::Nfo);
                ASSERT_TRUE(v.outcome.message);
                EXPECT_EQ(v.outcome.message->title, "Zarvo32 error");
                EXPECT_EQ(v.outcome.message->icon, Icon::Stop);
                EXPECT_NE(v.outcome.message->text.find(refused), std::string::npos);
                EXPECT_FALSE(v.outcome.endProgram);
            } else {
                EXPECT_TRUE(v.outcome.endProgram);
                EXPECT_EQ(v.outcome.reason, v.reason);
            }
        }
    }
}

// Unzip programs take a backslash in an entry's name for a folder
// separator; only the names the files have in the zips count.
TEST_F(RunValidationTest, AFileOfAZipWithABackslashInItsNameIsRefusedNamingIt)
{
    // Here the setup gives the beginning of the reason, kind and path together, because the whole
    // sentence is compared below.
    const struct {
        const char* what;
        std::function<std::string(PackagingJob&, const TempDir&)> setup; // gives the file refused, "" to pass
    } cases[] = {
        {"an nfo",
         [](PackagingJob& j, const TempDir& d) {
             // The file is called "..\demo.nfo" and lies in the folder user. A program that takes
             // the backslash for a separator would unpack it one folder higher.
             j.setNfoPath(d.file("user/..\\demo.nfo", "nfo").string());
             return "the nfo " + j.nfoPath();
         }},
        {"an extra file",
         [](PackagingJob& j, const TempDir& d) {
             j.setExtraKind(ExtraKind::File);
             j.setExtraPath(d.file("user/extra\\read.me", "x").string());
             return "the extra file " + j.extraPath();
         }},
        {"a file of the extra folder",
         [](PackagingJob& j, const TempDir& d) {
             d.file("user/extras/a.txt", "a");
             // Only this file is refused although a.txt lies beside it, so each file of the folder
             // has to be looked at.
             d.file("user/extras/b\\c.txt", "b");
             j.setExtraPath((d.path() / "user/extras").string());
             return "the extra file " + (d.path() / "user/extras/b\\c.txt").string();
         }},
        {"folders of the nfo and the extra",
         [](PackagingJob& j, const TempDir& d) {
             // The backslashes are in the names of folders. A zip entry gets just the name of the
             // file, so these paths pass.
             j.setNfoPath(d.file("us\\er/demo.nfo", "nfo").string());
             d.file("ex\\tras/a.txt", "a");
             j.setExtraPath((d.path() / "ex\\tras").string());
             return std::string();
         }},
    };
    for (const auto& c : cases) {
        for (LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
            SCOPED_TRACE(std::string(c.what) + (mode == LaunchMode::Interactive ? " attended" : " unattended"));
            ValidationFixture fresh;
            fresh.state.session.launchMode = mode;
            const std::string refused = c.setup(fresh.job, fresh.dir);
            const RunValidation v = fresh.validate();
            if (refused.empty()) {
                EXPECT_EQ(v.result, R::Passed) << v.reason;
                continue;
            }
            const std::string why =
                refused + " holds a backslash in its name, which unzip programs take as a folder separator";
            EXPECT_EQ(v.result, R::Stopped);
            EXPECT_EQ(v.reason, why);
            if (mode == LaunchMode::Interactive) {
                EXPECT_EQ(v.outcome.page, Page::Nfo);
                ASSERT_TRUE(v.outcome.message);
                // The window shows the same sentence with a capital: "T" replaces the first
                // letter, so "the nfo" becomes "The nfo". This works only as long as each reason
                // begins with "the".
                EXPECT_EQ(v.outcome.message->text, "T" + why.substr(1) + "\n" + kBackslashInZipItem);
                EXPECT_FALSE(v.outcome.endProgram);
            } else {
                EXPECT_TRUE(v.outcome.endProgram);
                EXPECT_EQ(v.outcome.reason, why);
            }
        }
    }
}

// The longest path of a volume below the work drive.
const std::string kVolumeBelowDrive = "/Zarvo001/demo.part999.rar";

// A work drive path of exactly `bytes` below the temporary folder; it need not exist.
std::string driveOf(const TempDir& d, size_t bytes)
{
    std::string drive = d.path().string();
    // Each round adds a slash and up to 200 letters, which keeps every part below the 255 bytes
    // Linux file systems commonly allow for a name. With 450 bytes missing, the rounds add 201,
    // 201 and 48. The subtraction cannot wrap, because the loop runs only while at least one byte
    // is missing; a path that is already long enough comes back unchanged.
    while (drive.size() < bytes)
        drive += "/" + std::string(std::min<size_t>(200, bytes - drive.size() - 1), 'w');
    return drive;
}

// The archiver would stop part way at a path it cannot open or store, its
// volumes half written: the run is refused before it, naming the path.
TEST_F(RunValidationTest, APathTheArchiverCannotTakeIsRefusedBeforeTheArchiver)
{
    // The cases come in pairs on both sides of a limit: 4,095 bytes for a path, which with its
    // closing NUL fills the 4,096 of Linux, and 512 bytes for a name stored by ace. A check that
    // is off by one fails one of the two.
    const struct {
        const char* what;
        std::function<std::string(PackagingJob&, const TempDir&)> setup; // gives the reason, "" to pass
    } cases[] = {
        {"a file below the source of 4,095 bytes",
         [](PackagingJob& j, const TempDir&) {
             MakeDeepFile(j.sourcePath(), 4095);
             return std::string();
         }},
        {"a file below the source of 4,096 bytes",
         [](PackagingJob& j, const TempDir&) {
             MakeDeepFile(j.sourcePath(), 4096);
             return "a path below the source is too long for rar: File name too long (4,096 bytes, at most 4,095): " +
                    j.sourcePath();
         }},
        {"a name of 513 bytes below the source with ace",
         [](PackagingJob& j, const TempDir&) {
             j.setArchiver(Archiver::Ace);
             // "src" and "\" before the path below.
             MakeDeepFile(j.sourcePath(), j.sourcePath().size() + 1 + 509);
             return "a name below the source is too long for ace: the path is too long for an ACE archive (513 "
                    "bytes, at most 512): " +
                    j.sourcePath();
         }},
        {"a name of 512 bytes below the source with ace",
         [](PackagingJob& j, const TempDir&) {
             j.setArchiver(Archiver::Ace);
             MakeDeepFile(j.sourcePath(), j.sourcePath().size() + 1 + 508);
             return std::string();
         }},
        {"a work drive that leaves a volume's path 4,095 bytes",
         [](PackagingJob& j, const TempDir& d) {
             // The drive gets 4095 - 26 = 4069 bytes, so the longest volume path just fits. One
             // byte more in the next case makes it too long.
             j.setWorkDrive(driveOf(d, 4095 - kVolumeBelowDrive.size()));
             return std::string();
         }},
        {"a work drive that makes a volume's path 4,096 bytes",
         [](PackagingJob& j, const TempDir& d) {
             j.setWorkDrive(driveOf(d, 4096 - kVolumeBelowDrive.size()));
             return "a volume's path in the work folder is too long for rar: File name too long (4,096 bytes, at "
                    "most 4,095): " +
                    j.workDrive();
         }},
        {"a zip folder too deep for the zips",
         [](PackagingJob& j, const TempDir& d) {
             // The longest zip while it is written: "/demo999.zip.RRRRRR.partial".
             const std::string folder = driveOf(d, 4096 - 27);
             // The zip folder has to exist here, unlike the work drives above, because a missing
             // one is refused with a reason of its own.
             fs::create_directories(folder);
             j.setZipFolder(folder);
             return "a zip's path in the zip folder is too long: File name too long (4,096 bytes, at most 4,095): " +
                    folder;
         }},
    };
    for (const auto& c : cases) {
        for (LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
            SCOPED_TRACE(std::string(c.what) + (mode == LaunchMode::Interactive ? " attended" : " unattended"));
            ValidationFixture fresh;
            fresh.state.session.launchMode = mode;
            // Set before the setup, so that a case can still replace it. It keeps the length of
            // the work drive under the test's control in the cases that are about something else.
            fresh.job.setWorkDrive(fresh.dir.folder("drive").string());
            const std::string why = c.setup(fresh.job, fresh.dir);
            const RunValidation v = fresh.validate();
            if (why.empty()) {
                EXPECT_EQ(v.result, R::Passed) << v.reason;
                continue;
            }
            EXPECT_EQ(v.result, R::Stopped);
            EXPECT_EQ(v.reason, why);
            if (mode == LaunchMode::Interactive) {
                // Only the zip folder is set on the Zip page; a path below the source or the work
                // drive leads to the Source page.
                EXPECT_EQ(v.outcome.page, why.starts_with("a zip's") ? Page::Zip : Page::Source);
                ASSERT_TRUE(v.outcome.message);
                EXPECT_EQ(v.outcome.message->text, std::string(kPathTooLong) + "\n" + why);
            } else {
                EXPECT_TRUE(v.outcome.endProgram);
                EXPECT_EQ(v.outcome.reason, why);
            }
        }
    }
}

TEST(VolumeNames, EveryNameTheArchiverMayGiveAVolume)
{
    // Each name is asked for both archivers. Rar has .rar, a part number of any length, and a
    // letter with two digits; ace has .ace, .c and two digits, three digits alone, and these names
    // can carry .partial. A missing digit, a longer set name or a further part in between makes
    // the name free again.
    const struct {
        const char* name;
        bool rar, ace;
    } rows[] = {
        {"demo.rar", true, false},
        {"DEMO.RAR", true, false},
        {"demo.part1.rar", true, false},
        {"demo.part007.rar", true, false},
        {"demo.part1000.rar", true, false},
        {"demo.001", false, true},
        {"demo.001.part12.rar", false, false},
        {"demo.r00", true, false},
        {"demo.s99", true, false},
        {"demo.ace", false, true},
        {"demo.C42", false, true},
        {"demo.100", false, true},
        {"demo.ace.partial", false, true},
        {"demo.part.rar", false, false},
        {"demo.partx.rar", false, false},
        {"demo.nfo", false, false},
        {"demo.r0", false, false},
        {"demo.rar.partial", false, false},
        {"demox.rar", false, false},
        {"demo", false, false},
        {"demo.", false, false},
        {"other.rar", false, false},
    };
    for (const auto& r : rows) {
        EXPECT_EQ(IsVolumeName(r.name, "demo", Archiver::Rar), r.rar) << r.name;
        EXPECT_EQ(IsVolumeName(r.name, "demo", Archiver::Ace), r.ace) << r.name;
    }
    // The set's name holds a dot itself, so it has to be matched as a whole and not up to the
    // first dot.
    EXPECT_TRUE(IsVolumeName("Re.Lease.c00", "re.lease", Archiver::Ace));
}

TEST_F(RunValidationTest, SpaceMessageAndLimitMessageAreTheFixedBoxes)
{
    job.setArchiveName("a b");
    const auto space = validate().outcome.message.value();
    // The whole box is compared: title, text, icon and buttons. A change in any of them, even in a
    // title or a line break, has to be made here too.
    EXPECT_EQ(space, (Message{"Zarvo32 error", "Spaces aren't allowed in filename", Icon::Exclamation, Buttons::Ok}));

    job.setArchiveName("demo");
    job.setVolumeSize(1);
    state.source.sizeMB = 600;
    const auto limit = validate().outcome.message.value();
    EXPECT_EQ(limit, (Message{"Zarvo error",
                              "Can't have more than 999 files in the set\rRaise the achive size, or choose a source "
                              "with a smaller size",
                              Icon::Stop, Buttons::Ok}));
    // The check stops the run but has already chosen three digits in the state, because 1200
    // estimated volumes do not fit in two.
    EXPECT_TRUE(state.run.threeDigitNumbers);
    // 600 MB at 500,000 bytes a volume: 600 / 0.5 = 1200, the number the unattended reason below
    // also gives.
    EXPECT_EQ(PlanVolumes(1, 600).estimatedVolumes, 1200.0f);
    EXPECT_EQ(PlanVolumes(1, 600).estimateVolumeBytes, 500000.0f);

    // Nobody would answer the box in an unattended run: it ends with the reason.
    state.session.launchMode = LaunchMode::UnattendedDated;
    const auto unattended = validate();
    EXPECT_EQ(unattended.result, R::Stopped);
    EXPECT_TRUE(unattended.outcome.endProgram);
    EXPECT_FALSE(unattended.outcome.message.has_value());
    EXPECT_EQ(unattended.outcome.reason, "Can't have more than 999 files in the set (about 1200 estimated): raise the "
                                         "archive size, or choose a source with a smaller size");
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RunValidationTest, AnyFileTheNameBeginsAsksTheDuplicateQuestion)
{
    // A text file is enough to bring up the question; as it is not a zip of the set, the question
    // comes without a list of names.
    dir.file("zips/demo.txt", "not a zip");
    dialogs.answerMessage(Button::Cancel);
    const auto cancelled = validate();
    EXPECT_EQ(cancelled.result, R::Stopped);
    EXPECT_EQ(cancelled.outcome.page, Page::Zip);
    EXPECT_EQ(cancelled.outcome.focus, Focus::ArchiveName);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0], (Message{"Zarvo32 error", "Duplicate zip name in zip directory\nOverwrite?",
                                            Icon::Exclamation, Buttons::OkCancel}));

    // Each question takes one scripted answer, so the second validation needs its own.
    dialogs.answerMessage(Button::Ok);
    EXPECT_EQ(validate().result, R::Passed);

    // Unattended runs write into the zips without asking.
    state.session.launchMode = LaunchMode::Unattended;
    EXPECT_EQ(validate().result, R::Passed);
    // Still two, so the unattended validation asked nothing.
    EXPECT_EQ(dialogs.messages.size(), 2u);
}

TEST_F(RunValidationTest, TheDuplicateQuestionListsTheZipsOfTheSet)
{
    // Seven zips are two more than the list shows, so the text needs both the five names and the
    // count of the rest.
    for (int k = 1; k <= 7; ++k)
        dir.file("zips/demo0" + std::to_string(k) + ".zip", "older");
    dialogs.answerMessage(Button::Ok);
    EXPECT_EQ(validate().result, R::Passed);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].text,
              "Duplicate zip name in zip directory\nOverwrite?\n\n"
              "demo01.zip, demo02.zip, demo03.zip, demo04.zip, demo05.zip and 2 more (7 in all)");
}

TEST_F(RunValidationTest, FoldersAndOtherNamesDoNotCount)
{
    // The folder begins with the set's name but is not a file, and dem.zip is one letter short of
    // it; neither brings up the question.
    dir.folder("zips/demo-old");
    dir.file("zips/other.zip", "");
    dir.file("zips/dem.zip", "");
    EXPECT_EQ(validate().result, R::Passed);
    EXPECT_TRUE(dialogs.messages.empty());
    // A missing folder holds no such name, so the answer is a known "no". The optional is spelled
    // out because an empty one means something else: that the folder could not be listed.
    EXPECT_EQ(ZipNameTaken((dir.path() / "nofolder").string(), "demo"), std::optional<bool>(false));
}

TEST_F(RunValidationTest, AZipFolderThatCannotBeWrittenStopsWithTheSystemsReason)
{
    // The parent is a plain file, so the system answers "Not a directory" and not "No such file or
    // directory"; that difference has to reach the user.
    const fs::path below = dir.file("plain", "x") / "zips";
    EXPECT_EQ(ZipNameTaken(below.string(), "demo"), std::nullopt) << "it cannot be listed either";
    job.setZipFolder(below.string());
    const auto attended = validate();
    EXPECT_EQ(attended.result, R::Stopped);
    EXPECT_EQ(attended.outcome.message,
              (Message{"Zarvo32 error", "Zip directory can't be written (Not a directory)", Icon::Stop, Buttons::Ok}));

    state.session.launchMode = LaunchMode::Unattended;
    EXPECT_EQ(validate().outcome.reason, "the zip folder cannot be written: " + below.string() + ": Not a directory");
}

// The same folder by any path (a link, a trailing slash, "..") is refused
// by name; a folder inside it, or a single extra file there, is not.
TEST_F(RunValidationTest, AnExtraFolderThatIsTheZipFolderIsRefusedByName)
{
    fs::create_symlink(zips, dir.path() / "link");
    // Also creates the folder needed for the path with ".." below. Neither extras nor readme.txt
    // begins with the set's name, so the duplicate question stays away.
    const fs::path inside = dir.folder("zips/extras");
    // Four rows write the zip folder in different ways, so comparing the text of the paths would
    // miss three of them. The folder has to be recognised as the same one on disk.
    const struct {
        std::string extra;
        ExtraKind kind;
        bool refused;
    } cases[] = {
        {zips.string(), ExtraKind::Directory, true},
        {(dir.path() / "link").string(), ExtraKind::Directory, true},
        {zips.string() + "/", ExtraKind::Directory, true},
        {(inside / "..").string(), ExtraKind::Unset, true},
        {inside.string(), ExtraKind::Directory, false},
        {dir.file("zips/readme.txt", "x").string(), ExtraKind::File, false},
        // Not the zip folder; refused as missing by the next check.
        {(dir.path() / "gone").string(), ExtraKind::Directory, false},
    };
    for (const auto& c : cases) {
        job.setExtraKind(c.kind);
        job.setExtraPath(c.extra);
        // Set again in each round, because a refused case leaves the mode unattended.
        state.session.launchMode = LaunchMode::Interactive;
        const auto attended = validate();
        if (!c.refused) {
            // The paths that are not refused here either exist and pass, or are missing and get
            // the reason of the later check.
            if (fs::exists(c.extra))
                EXPECT_TRUE(attended.passed()) << c.extra << ": " << attended.reason;
            else
                EXPECT_EQ(attended.reason, "the extra \"" + c.extra + "\" does not exist");
            continue;
        }
        EXPECT_EQ(attended.result, R::Stopped) << c.extra;
        EXPECT_EQ(attended.outcome.page, Page::Nfo) << c.extra;
        EXPECT_EQ(attended.outcome.message,
                  (Message{"Zarvo32 error", std::string(kExtraIsZipFolder) + " (" + c.extra + ")", Icon::Exclamation,
                           Buttons::Ok}));
        state.session.launchMode = LaunchMode::Unattended;
        EXPECT_EQ(validate().outcome.reason, "the extra folder is the zip folder: " + c.extra);
    }
}

// Root writes into a folder of any mode; a read-only file system refuses
// everyone. Without root a folder without write permission does.
TEST_F(RunValidationTest, AReadOnlyZipFolderIsRefusedBeforeAnythingIsWritten)
{
    // Lives until the end of the test, so the folder stays read-only for both launch modes.
    ReadOnlyMount readOnly(zips);
    std::string why = "Read-only file system";
    // Without the mount a folder mode has to do the same, which does not work for root: root may
    // write anyway, so the test is skipped. The expected reason changes with the way the folder
    // was closed.
    if (!readOnly.mounted()) {
        if (::geteuid() == 0)
            GTEST_SKIP() << "no read-only file system can be mounted here (" << readOnly.error()
                         << ") and root may write into any folder";
        fs::permissions(zips, fs::perms::owner_read | fs::perms::owner_exec);
        why = "Permission denied";
    }
    for (LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
        state.session.launchMode = mode;
        const auto v = validate();
        EXPECT_EQ(v.result, R::Stopped);
        if (mode == LaunchMode::Interactive) {
            EXPECT_EQ(v.outcome.page, Page::Zip);
            ASSERT_TRUE(v.outcome.message);
            EXPECT_EQ(v.outcome.message->text, std::string(kZipFolderUnwritable) + " (" + why + ")");
        } else {
            EXPECT_TRUE(v.outcome.endProgram);
            EXPECT_EQ(v.outcome.reason, "the zip folder cannot be written: " + zips.string() + ": " + why);
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
    // Only the fallback changed the folder's mode, so only then is it given back.
    if (!readOnly.mounted())
        fs::permissions(zips, fs::perms::owner_all);
}

// A zip name held by another user's file, a link too, is refused with the
// name; this user's own zips and another user's files of other names are
// the duplicate question's.
TEST_F(RunValidationTest, AZipNameOfAnotherUserIsRefusedWithItsName)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "giving a file to another user needs root";
    // Any user number other than the one running the test will do; no account has to exist for it.
    const uid_t otherUser = 12345;
    dir.file("zips/demo02.zip", "mine");
    // These belong to the other user, but none has the name of a zip of the set: one is a text
    // file, one a partial file and one a zip of another set.
    for (const char* name : {"demo.txt", "demo03.zip.partial", "other01.zip"})
        ASSERT_EQ(::chown(dir.file("zips/" + std::string(name), "theirs").c_str(), otherUser, otherUser), 0);
    // Unattended, so that the files beginning with the set's name do not bring up the duplicate
    // question.
    state.session.launchMode = LaunchMode::Unattended;
    EXPECT_EQ(validate().result, R::Passed);

    fs::create_symlink("/nowhere", zips / "demo0998.zip");
    // lchown changes the owner of the link itself; chown would follow it and fail, since its
    // target does not exist.
    ASSERT_EQ(::lchown((zips / "demo0998.zip").c_str(), otherUser, otherUser), 0);
    ASSERT_EQ(::chown(dir.file("zips/demo01.zip", "theirs").c_str(), otherUser, otherUser), 0);
    for (LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
        state.session.launchMode = mode;
        const auto v = validate();
        EXPECT_EQ(v.result, R::Stopped);
        if (mode == LaunchMode::Interactive) {
            EXPECT_EQ(v.outcome.page, Page::Zip);
            EXPECT_EQ(v.outcome.focus, Focus::ArchiveName);
            // Two zips now belong to the other user, and the one first by name is reported, while
            // this user's demo02.zip is passed over.
            EXPECT_EQ(v.outcome.message, (Message{"Zarvo32 error", "Zip name belongs to another user: demo01.zip",
                                                  Icon::Stop, Buttons::Ok}));
        } else {
            EXPECT_TRUE(v.outcome.endProgram);
            EXPECT_EQ(v.outcome.reason,
                      "the zip folder holds demo01.zip of another user: " + (zips / "demo01.zip").string());
        }
    }
    EXPECT_TRUE(dialogs.messages.empty());
    fs::remove(zips / "demo01.zip");
    // With demo01.zip gone the link is found, although it leads nowhere and its number has four
    // digits: the owner of the entry itself counts.
    EXPECT_EQ(ZipNameOfAnotherUser(zips, "demo"), "demo0998.zip");
}

TEST_F(RunValidationTest, CommentFaultsAreNamedOnTheirLine)
{
    state.session.launchMode = LaunchMode::Unattended;
    state.settings.zipCommentOn = true;
    const std::string path = (dir.path() / "prog/temp/header.txt").string();
    // The path stays the same throughout; only what lies there changes, from nothing to a file
    // that is too large and then to one with the signature.
    state.settings.zipCommentPath = path;
    EXPECT_EQ(validate().outcome.reason, "the zip comment file is missing: " + path);
    dir.file("prog/temp/header.txt", std::string(40000, ' '));
    // The reason adds the true size, which the window's message leaves out.
    EXPECT_EQ(validate().outcome.reason, "the zip comment file has more than 32000 bytes: " + path + " (40000 bytes)");
    dir.file("prog/temp/header.txt", std::string("PK\x05\x06", 4));
    EXPECT_EQ(validate().outcome.reason, "the zip comment file holds the zip end signature PK 05 06: " + path);

    state.session.launchMode = LaunchMode::Interactive;
    EXPECT_EQ(validate().outcome.message,
              (Message{"Zarvo32 error", kZipHeaderHoldsEndSignature, Icon::Exclamation, Buttons::Ok}));
}

// The user's files went away after the load: the page that names them
// opens with the path, unattended the run ends with the load check's words.
TEST_F(RunValidationTest, AFileGoneSinceTheLoadIsNamedOnItsPage)
{
    // These two lie in the folder of the test's own fixture and stay there, while each case
    // changes the job of a fresh one.
    const std::string extraFile = dir.file("user/extra.txt", "x").string();
    const std::string extraFolder = dir.folder("user/extras").string();
    const std::string gone = (dir.path() / "gone").string();
    struct Case {
        const char* what;
        std::function<void(PackagingJob&)> setup;
        Page page;
        std::string message;
        std::string reason;
    };
    // Each case points one path at something missing or of the wrong kind. The window says
    // "missing" for both, while the unattended reason tells them apart: "does not exist", "is not
    // a regular file" or "is not a folder".
    const Case cases[] = {
        {"diz", [&](PackagingJob& j) { j.setDizPath(gone); }, Page::Diz, "Diz file is missing\n" + gone,
         "the diz \"" + gone + "\" does not exist"},
        {"nfo", [&](PackagingJob& j) { j.setNfoPath(gone); }, Page::Nfo, "Nfo file is missing\n" + gone,
         "the nfo \"" + gone + "\" does not exist"},
        {"nfo that is a folder", [&](PackagingJob& j) { j.setNfoPath(extraFolder); }, Page::Nfo,
         "Nfo file is missing\n" + extraFolder, "the nfo \"" + extraFolder + "\" is not a regular file"},
        {"extra file",
         [&](PackagingJob& j) {
             j.setExtraKind(ExtraKind::File);
             j.setExtraPath(gone);
         },
         Page::Nfo, "Extra file is missing\n" + gone, "the extra \"" + gone + "\" does not exist"},
        {"extra folder that is a file",
         [&](PackagingJob& j) {
             j.setExtraKind(ExtraKind::Directory);
             j.setExtraPath(extraFile);
         },
         Page::Nfo, "Extra directory is missing\n" + extraFile, "the extra \"" + extraFile + "\" is not a folder"},
        {"extra folder",
         [&](PackagingJob& j) {
             j.setExtraKind(ExtraKind::Directory);
             j.setExtraPath(gone);
         },
         Page::Nfo, "Extra directory is missing\n" + gone, "the extra \"" + gone + "\" does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ValidationFixture fresh;
        c.setup(fresh.job);
        const RunValidation attended = fresh.validate();
        EXPECT_EQ(attended.result, R::Stopped);
        EXPECT_EQ(attended.outcome.page, c.page);
        EXPECT_EQ(attended.outcome.message, errorMessage(c.message));

        fresh.state.session.launchMode = LaunchMode::Unattended;
        const RunValidation unattended = fresh.validate();
        EXPECT_TRUE(unattended.outcome.endProgram);
        EXPECT_EQ(unattended.outcome.reason, c.reason);

        // Volumes only read none of them.
        fresh.job.setWrapInZips(false);
        // The bad path is still set, so this passes only because no zip is made.
        EXPECT_EQ(fresh.validate().result, R::Passed);
    }
    // The counterpart to the cases above: with a file given as a file and a folder given as a
    // folder, the same checks pass.
    ValidationFixture present;
    present.job.setExtraKind(ExtraKind::File);
    present.job.setExtraPath(extraFile);
    EXPECT_EQ(present.validate().result, R::Passed);
    present.job.setExtraKind(ExtraKind::Directory);
    present.job.setExtraPath(extraFolder);
    EXPECT_EQ(present.validate().result, R::Passed);
}

// Also for volumes only; each archiver's own words, without a question.
TEST_F(RunValidationTest, AnArchiverThatCannotBeFoundStopsEveryRun)
{
    archiver.found = false;
    // The loop variable hides the fixture's zip folder of the same name.
    for (const bool zips : {true, false}) {
        SCOPED_TRACE(zips ? "zips" : "volumes only");
        job.setWrapInZips(zips);
        job.setArchiver(Archiver::Rar);
        state.session.launchMode = LaunchMode::Interactive;
        const RunValidation attended = validate();
        EXPECT_EQ(attended.result, R::Stopped);
        EXPECT_EQ(attended.outcome.page, Page::Zip);
        // The window points to the Zip page, where the other archiver can be chosen; the
        // unattended reason below names the start option, since nobody can use the page then.
        EXPECT_EQ(attended.outcome.message,
                  errorMessage("rar was not found: install the package \"rar\" (in Debian's non-free section), or "
                               "choose Ace on the Zip page"));

        state.session.launchMode = LaunchMode::UnattendedDated;
        EXPECT_EQ(validate().outcome.reason, "rar was not found: install the package \"rar\" (in Debian's non-free "
                                             "section), or start with --archiver=ace");
        job.setArchiver(Archiver::Ace);
        // The launch mode is still unattended from above. Ace is not installed as a package of its
        // own, so the advice is to install the program again.
        EXPECT_EQ(validate().outcome.reason,
                  "ace was not found: it comes with Zarvo32 in the program's folder; install Zarvo32 again");
    }
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(RunValidationTest, NumberingWithoutDizGoesOnOnlyAfterAnEarlierPass)
{
    job.setWrapInZips(false);
    job.setDizPath("");
    job.setDizAutoNumber(true);
    // With no diz to test the numbers on, the check can rely only on the result kept in the state:
    // false stops the run and true lets it go on.
    state.session.dizTestPassed = false;
    EXPECT_EQ(validate().result, R::Stopped);
    state.session.dizTestPassed = true;
    EXPECT_EQ(validate().result, R::Passed);
}

} // namespace
