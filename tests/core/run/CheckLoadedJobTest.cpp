/*
 * Builds a job on disk whose paths all exist, breaks it in one way or another, and looks at what
 * CheckLoadedJob makes of it. The job and the state are shared with the check: it reads the job,
 * may empty a field in it, and writes whether the job is complete into the session. The page and
 * focus to show come back in the Outcome, with a reason and sometimes a message. A table of
 * changes covers the findings that give no message; single tests cover warnings, unattended
 * launches and jobs without zips. The last tests send the job through a saved script before the
 * check.
 */
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

#include "Fakes.h"
#include "TempDir.h"
#include "job/ScriptFile.h"
#include "run/CheckLoadedJob.h"

using namespace zarvo;

namespace {

// A loaded job whose every path exists, and what the check must make of a
// change to it.
class LoadedJob : public ::testing::Test {
public:
    LoadedJob()
    {
        places.programDir = dir.folder("program");
        places.homeDir = dir.path();
        dir.file("src/a/inner.bin", "x");
        dir.folder("src/empty");
        dir.file("src/b.txt", "x");
        dir.file("file_id.diz", "The release line one is long\r\nline two is long too\r\n");
        dir.file("rel.nfo", "nfo");
        dir.file("extra.txt", "extra");
        dir.folder("extras");
        dir.folder("zips");
        ::mkfifo(p("pipe").c_str(), 0600);
        job.setSourcePath(p("src"));
        job.setSkipList(p("src/a") + "/*.*\r\n" + p("src/b.txt") + "\r\n");
        job.setDizPath(p("file_id.diz"));
        job.setNfoPath(p("rel.nfo"));
        job.setExtraKind(ExtraKind::File);
        job.setExtraPath(p("extra.txt"));
        job.setZipFolder(p("zips"));
        job.setArchiveName("demo");
    }

    std::string p(const std::string& relative) const { return (dir.path() / relative).string(); }

    // Nothing is reset between calls: what one check empties in the job or sets in the session is
    // still there for the next. Tests that check in a loop therefore set the field they vary on
    // each pass.
    Outcome check() { return CheckLoadedJob(job, state, places, launcher); }

    TempDir dir;
    ProgramPlaces places;
    RecordingLauncher launcher;
    PackagingJob job;
    JobState state;
};

// One row of the table: a single change to the complete job and the finding it must give. The
// change gets the fixture as well as the job because the paths it sets lie in that test's own
// temporary folder.
struct CheckCase {
    const char* name;
    std::function<void(LoadedJob&, PackagingJob&)> change;
    Page page;
    Focus focus;
    // The field the check empties, read after the check (empty: none).
    std::function<std::string(const PackagingJob&)> emptied;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CheckCase. Without it a failing row would be printed as raw bytes instead of its name.
void PrintTo(const CheckCase& c, std::ostream* os)
{
    *os << c.name;
}

// Joins the fixture with the table, so each row starts from a newly built folder and an unbroken
// job.
class CheckFindings : public LoadedJob, public ::testing::WithParamInterface<CheckCase> {};

// This getter and the four after it fit CheckCase::emptied. They are called after the check, so
// they see the field as the check left it.
std::string sourceOf(const PackagingJob& j)
{
    return j.sourcePath();
}
std::string skipOf(const PackagingJob& j)
{
    return j.skipList();
}
std::string dizOf(const PackagingJob& j)
{
    return j.dizPath();
}
std::string extraOf(const PackagingJob& j)
{
    return j.extraPath();
}
std::string zipOf(const PackagingJob& j)
{
    return j.zipFolder();
}

} // namespace

TEST_F(LoadedJob, ACompleteJobChangesNoPage)
{
    // Starts from the opposite value, so that true afterwards can only have been set by the check.
    state.session.jobComplete = false;
    EXPECT_TRUE(check().isNone());
    EXPECT_TRUE(state.session.jobComplete);
    EXPECT_EQ(job.skipList(), p("src/a") + "/*.*\r\n" + p("src/b.txt") + "\r\n");
}

// The change is made first, then the flag is set to true, so a false afterwards shows that the
// check cleared it. These findings carry a reason but no message, and they don't end the program.
TEST_P(CheckFindings, ShowsTheFirstPageWithAProblem)
{
    const auto& c = GetParam();
    c.change(*this, job);
    state.session.jobComplete = true;
    const Outcome out = check();
    EXPECT_FALSE(state.session.jobComplete);
    EXPECT_EQ(out.page, c.page);
    EXPECT_EQ(out.focus, c.focus);
    EXPECT_FALSE(out.message.has_value());
    EXPECT_FALSE(out.endProgram);
    EXPECT_FALSE(out.reason.empty());
    // A row with nullptr gives an empty std::function, which tests as false, so such a row makes
    // no claim about any field.
    if (c.emptied) {
        EXPECT_EQ(c.emptied(job), "");
    }
}

// The rows follow the order of the pages: source, skip, diz, nfo, zip. NoSource reads the skip
// list, which the fixture had filled: without a source it must come out empty. The pipe and device
// rows matter because opening a pipe that has no writer can block and /dev/zero has no end, so a
// check that simply read them could hang. The last argument turns each row's name into a test
// name, so names must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Order, CheckFindings,
    ::testing::Values(
        CheckCase{"NoSource", [](LoadedJob&, PackagingJob& j) { j.setSourcePath(""); }, Page::Source, Focus::None,
                  skipOf},
        CheckCase{"SourceGoneEmptiesSourceAndSkip",
                  [](LoadedJob& t, PackagingJob& j) {
                      // Two fields are broken here, and the expected page is that of the source,
                      // which comes before the diz.
                      j.setSourcePath(t.p("gone"));
                      j.setDizPath(""); // a later finding never wins
                  },
                  Page::Source, Focus::None, sourceOf},
        CheckCase{"SourceIsAPipe", [](LoadedJob& t, PackagingJob& j) { j.setSourcePath(t.p("pipe")); },
                  Page::Source, Focus::None, sourceOf},
        CheckCase{"SourceIsADevice", [](LoadedJob&, PackagingJob& j) { j.setSourcePath("/dev/null"); },
                  Page::Source, Focus::None, sourceOf},
        CheckCase{"SkipFolderGone",
                  [](LoadedJob& t, PackagingJob& j) { j.setSkipList(t.p("src/zz") + "/*.*\r\n"); }, Page::Skip,
                  Focus::None, skipOf},
        CheckCase{"SkipFileGone",
                  [](LoadedJob& t, PackagingJob& j) {
                      // The first entry is good and only the second is missing, yet the whole list
                      // is emptied, not just the bad entry.
                      j.setSkipList(t.p("src/a") + "/*.*\r\n" + t.p("src/gone.txt") + "\r\n");
                  },
                  Page::Skip, Focus::None, skipOf},
        CheckCase{"SkipFileEntryNamingAFolder",
                  [](LoadedJob& t, PackagingJob& j) { j.setSkipList(t.p("src/a") + "\r\n"); }, Page::Skip,
                  Focus::None, skipOf},
        CheckCase{"SkipPatternFindsNothing",
                  [](LoadedJob& t, PackagingJob& j) { j.setSkipList(t.p("src/q") + "*\r\n"); }, Page::Skip,
                  Focus::None, skipOf},
        CheckCase{"NoDiz", [](LoadedJob&, PackagingJob& j) { j.setDizPath(""); }, Page::Diz, Focus::None, nullptr},
        CheckCase{"DizDeleted", [](LoadedJob& t, PackagingJob& j) { j.setDizPath(t.p("deleted.diz")); }, Page::Diz,
                  Focus::None, dizOf},
        CheckCase{"DizIsAPipe", [](LoadedJob& t, PackagingJob& j) { j.setDizPath(t.p("pipe")); }, Page::Diz,
                  Focus::None, dizOf},
        CheckCase{"DizIsADevice", [](LoadedJob&, PackagingJob& j) { j.setDizPath("/dev/zero"); }, Page::Diz,
                  Focus::None, dizOf},
        CheckCase{"NumberingWithoutColumn",
                  [](LoadedJob&, PackagingJob& j) {
                      // Only the line is given, so the focus must go to the column; the next row
                      // is the mirror of this one.
                      j.setDizAutoNumber(true);
                      j.setDizLine("1");
                  },
                  Page::Diz, Focus::DizColumn, nullptr},
        CheckCase{"NumberingWithoutLine",
                  [](LoadedJob&, PackagingJob& j) {
                      j.setDizAutoNumber(true);
                      j.setDizColumn("1");
                  },
                  Page::Diz, Focus::DizLine, nullptr},
        CheckCase{"NoNfo", [](LoadedJob&, PackagingJob& j) { j.setNfoPath(""); }, Page::Nfo, Focus::None, nullptr},
        CheckCase{"NfoIsAPipe", [](LoadedJob& t, PackagingJob& j) { j.setNfoPath(t.p("pipe")); }, Page::Nfo,
                  Focus::None, nullptr},
        CheckCase{"ExtraFileIsADevice", [](LoadedJob&, PackagingJob& j) { j.setExtraPath("/dev/zero"); }, Page::Nfo,
                  Focus::None, extraOf},
        CheckCase{"ExtraOfTheDirectoryKindIsAPipe",
                  [](LoadedJob& t, PackagingJob& j) {
                      // The directory kind accepts a regular file too, as a later test shows, but
                      // not a pipe.
                      j.setExtraKind(ExtraKind::Directory);
                      j.setExtraPath(t.p("pipe"));
                  },
                  Page::Nfo, Focus::None, extraOf},
        CheckCase{"ExtraFileGone", [](LoadedJob& t, PackagingJob& j) { j.setExtraPath(t.p("gone.txt")); },
                  Page::Nfo, Focus::None, extraOf},
        CheckCase{"ExtraFileIsAFolder", [](LoadedJob& t, PackagingJob& j) { j.setExtraPath(t.p("extras")); },
                  Page::Nfo, Focus::None, extraOf},
        CheckCase{"ExtraFolderGone",
                  [](LoadedJob& t, PackagingJob& j) {
                      j.setExtraKind(ExtraKind::Directory);
                      j.setExtraPath(t.p("gone"));
                  },
                  Page::Nfo, Focus::None, extraOf},
        CheckCase{"NoZipFolder", [](LoadedJob&, PackagingJob& j) { j.setZipFolder(""); }, Page::Zip, Focus::None,
                  nullptr},
        CheckCase{"ZipFolderGone", [](LoadedJob& t, PackagingJob& j) { j.setZipFolder(t.p("gone")); }, Page::Zip,
                  Focus::None, zipOf},
        CheckCase{"ZipFolderIsAFile", [](LoadedJob& t, PackagingJob& j) { j.setZipFolder(t.p("rel.nfo")); },
                  Page::Zip, Focus::None, zipOf},
        CheckCase{"NoArchiveName", [](LoadedJob&, PackagingJob& j) { j.setArchiveName(""); }, Page::Zip,
                  Focus::ArchiveName, nullptr}),
    [](const auto& info) { return std::string(info.param.name); });

// A missing nfo shows its page like a missing diz, but the diz path is emptied while this one
// stays.
TEST_F(LoadedJob, NfoGoneIsLeftAsItIs)
{
    job.setNfoPath(p("gone.nfo"));
    EXPECT_EQ(check().page, Page::Nfo);
    EXPECT_EQ(job.nfoPath(), p("gone.nfo"));
}

TEST_F(LoadedJob, SkipEntriesThatExistPass)
{
    // The second list passes because src/b* matches src/b.txt. The third names a file that doesn't
    // exist, but after an empty line, where the check no longer looks; the comparison below shows
    // that this unread part is kept too.
    const std::vector<std::string> lists = {
        p("src/empty") + "/*.*\r\n",                                   // an empty folder still lists itself
        p("src/b") + "*\r\n",                                          // a pattern that finds a file
        p("src/a") + "/*.*\r\n\r\n" + p("src/not-looked-at") + "\r\n", // stops at the first empty line
        p("src/a") + "/inner.bin\r\n",
    };
    for (const auto& list : lists) {
        job.setSkipList(list);
        EXPECT_TRUE(check().isNone()) << list;
        EXPECT_TRUE(state.session.jobComplete) << list;
        EXPECT_EQ(job.skipList(), list);
    }
}

TEST_F(LoadedJob, ExtraOfTheChosenKindOrOfNoKindPasses)
{
    // The path src-side "gone" row passes only because its kind is Unset: with the File or
    // Directory kind a missing path is a finding. In each row the path must also come out
    // unchanged.
    struct {
        ExtraKind kind;
        std::string path;
    } cases[] = {
        {ExtraKind::Directory, p("extras")},
        {ExtraKind::Directory, p("extra.txt")}, // a folder's kind also finds a file
        {ExtraKind::Unset, p("gone")},          // no option chosen: not checked
        {ExtraKind::File, ""},                  // no extra at all
    };
    for (const auto& c : cases) {
        job.setExtraKind(c.kind);
        job.setExtraPath(c.path);
        EXPECT_TRUE(check().isNone()) << c.path;
        EXPECT_EQ(job.extraPath(), c.path);
    }
}

TEST_F(LoadedJob, ASourceImageFileCounts)
{
    job.setSourcePath(p("src/b.txt"));
    // The fixture's skip entries are cleared, which leaves a regular file as the source as the one
    // thing that differs.
    job.setSkipList("");
    EXPECT_TRUE(check().isNone());
}

TEST_F(LoadedJob, SpaceInTheNameIsRefusedWithAWarning)
{
    job.setArchiveName("de mo");
    const Outcome out = check();
    EXPECT_FALSE(state.session.jobComplete);
    EXPECT_EQ(out.page, Page::Zip);
    EXPECT_EQ(out.focus, Focus::ArchiveName);
    // An assertion that stops the test, since the next line dereferences the message.
    ASSERT_TRUE(out.message.has_value());
    EXPECT_EQ(*out.message, errorMessage("Spaces aren't allowed in filename", Icon::Exclamation));
    EXPECT_EQ(job.archiveName(), "");
}

// Unattended, the same name gives neither a message nor an end of the program, and it stays in the
// job instead of being emptied. Only the flag tells that the job isn't complete.
TEST_F(LoadedJob, UnattendedSpaceInTheNameEndsTheCheckSilently)
{
    state.session.launchMode = LaunchMode::Unattended;
    job.setArchiveName("de mo");
    const Outcome out = check();
    EXPECT_FALSE(state.session.jobComplete);
    EXPECT_FALSE(out.message.has_value());
    EXPECT_FALSE(out.endProgram);
    EXPECT_EQ(job.archiveName(), "de mo");
}

// A name that would lead outside the work or zip folder, or that holds a
// character no file name should, is refused where a space is.
const std::string kNamesThatAreNoPlainFileNames[] = {
    "a/b", "/demo", "..", ".", std::string("de\0mo", 5), "de\x01mo", "demo\t", "de\x7fmo",
};

TEST_F(LoadedJob, ANameThatIsAPathIsRefusedWithAWarning)
{
    // The entry with a NUL is built with its length, 5, because a plain literal would end at the
    // NUL and arrive as "de", a valid name. Each pass sets the name again, as the refused one was
    // emptied.
    for (const auto& name : kNamesThatAreNoPlainFileNames) {
        SCOPED_TRACE(name);
        job.setArchiveName(name);
        const Outcome out = check();
        EXPECT_FALSE(state.session.jobComplete);
        EXPECT_EQ(out.page, Page::Zip);
        EXPECT_EQ(out.focus, Focus::ArchiveName);
        ASSERT_TRUE(out.message.has_value());
        EXPECT_EQ(*out.message, errorMessage("Paths aren't allowed in filename", Icon::Exclamation));
        EXPECT_EQ(job.archiveName(), "");
    }
}

TEST_F(LoadedJob, UnattendedANameThatIsAPathEndsTheCheckWithTheReason)
{
    state.session.launchMode = LaunchMode::Unattended;
    for (const auto& name : kNamesThatAreNoPlainFileNames) {
        SCOPED_TRACE(name);
        job.setArchiveName(name);
        const Outcome out = check();
        EXPECT_FALSE(state.session.jobComplete);
        EXPECT_FALSE(out.message.has_value());
        // With no message to show, the reason is what tells an unattended caller why the name was
        // refused.
        EXPECT_NE(out.reason.find("not a plain file name"), std::string::npos) << out.reason;
        EXPECT_EQ(job.archiveName(), name);
    }
}

TEST_F(LoadedJob, DotsInsideANameAreAllowed)
{
    // The limit is raised before the names are set, and the assertion in the loop makes sure that
    // the setter kept each name whole, so the check judges the name meant and not a shortened one.
    job.setArchiveNameLimit(20);
    for (const std::string name : {"demo..v2", "..demo", "demo.", "d.e.m.o"}) {
        job.setArchiveName(name);
        ASSERT_EQ(job.archiveName(), name);
        EXPECT_TRUE(check().isNone()) << name;
        EXPECT_TRUE(state.session.jobComplete) << name;
    }
}

// Four passes, two launch modes by two missing fields. In the table above the same gaps only move
// the focus; here they end the program.
TEST_F(LoadedJob, UnattendedNumberingWithoutColumnOrLineEndsTheProgram)
{
    for (const LaunchMode mode : {LaunchMode::Unattended, LaunchMode::UnattendedDated})
        for (const bool columnMissing : {true, false}) {
            state.session.launchMode = mode;
            job.setDizAutoNumber(true);
            // Exactly one of the two is blank on each pass: when the column is missing the line is
            // "1", and the other way round.
            job.setDizColumn(columnMissing ? "" : "1");
            job.setDizLine(columnMissing ? "1" : "");
            const Outcome out = check();
            EXPECT_TRUE(out.endProgram);
            EXPECT_FALSE(out.message.has_value());
            EXPECT_FALSE(state.session.jobComplete);
        }
}

TEST_F(LoadedJob, NumberingThatPassesCompletesTheJob)
{
    job.setDizAutoNumber(true);
    job.setDizColumn("1");
    job.setDizLine("2");
    EXPECT_TRUE(check().isNone());
    EXPECT_TRUE(state.session.dizTestPassed);
    EXPECT_TRUE(state.session.jobComplete);
}

// Without zips, a missing skip file and an empty diz, nfo and zip folder are no findings, though
// each would stop a job that wraps its volumes. The second half keeps this job and blanks the
// name, which is still needed.
TEST_F(LoadedJob, VolumesOnlyNeedsASourceAndAName)
{
    job.setWrapInZips(false);
    job.setSkipList(p("src/gone") + "\r\n");
    job.setDizPath("");
    job.setNfoPath("");
    job.setZipFolder("");
    EXPECT_TRUE(check().isNone());
    EXPECT_TRUE(state.session.jobComplete);

    job.setArchiveName("");
    EXPECT_EQ(check().page, Page::Zip);
    EXPECT_FALSE(state.session.jobComplete);
}

TEST_F(LoadedJob, VolumesOnlyWithNumberingOnNeedsAPassedTest)
{
    job.setWrapInZips(false);
    job.setDizPath("");
    job.setDizAutoNumber(true);
    job.setDizColumn("1");
    job.setDizLine("1");
    // There is no diz to test here, so the session's flag alone decides: false leads to the diz
    // page, true lets the same job pass.
    state.session.dizTestPassed = false;
    EXPECT_EQ(check().page, Page::Diz);
    EXPECT_FALSE(state.session.jobComplete);

    // Without a diz the test leaves the flag of an earlier test as it was.
    state.session.dizTestPassed = true;
    EXPECT_TRUE(check().isNone());
    EXPECT_TRUE(state.session.jobComplete);
}

TEST_F(LoadedJob, AFailedNumberingTestShowsTheDizPageWithItsMessage)
{
    job.setDizAutoNumber(true);
    job.setDizColumn("1");
    job.setDizLine("9");
    const Outcome out = check();
    EXPECT_EQ(out.page, Page::Diz);
    EXPECT_TRUE(out.message.has_value());
    EXPECT_FALSE(state.session.dizTestPassed);
    EXPECT_FALSE(state.session.jobComplete);
}

// Scripts saved from the job, then loaded into the window's job and checked.
TEST_F(LoadedJob, AScriptWhoseDizWasDeletedLoadsAndShowsTheDizPage)
{
    FixedClock clock(1998, 9, 5);
    state.session.scriptPath = p("job.rip");
    ASSERT_TRUE(WriteScript(job, state.session.scriptPath, clock));
    // Removed only after the save, so the script still names a diz that is no longer there.
    std::filesystem::remove(p("file_id.diz"));

    PackagingJob loaded;
    ASSERT_TRUE(ReadScript(loaded, state, dir.path()).ok);
    // Called directly, because check() would look at the fixture's job and not at the one just
    // loaded.
    const Outcome out = CheckLoadedJob(loaded, state, places, launcher);
    EXPECT_EQ(out.page, Page::Diz);
    EXPECT_EQ(loaded.dizPath(), "");
    EXPECT_EQ(loaded.nfoPath(), p("rel.nfo"));
    EXPECT_FALSE(state.session.jobComplete);
}

TEST_F(LoadedJob, AVolumesOnlyScriptIsCompleteWithSourceAndName)
{
    PackagingJob saved;
    saved.setSourcePath(p("src"));
    saved.setVolumeSize(0);
    // Set before the name so that its 11 characters fit; the last line expects the whole name
    // back.
    saved.setArchiveNameLimit(20);
    saved.setArchiveName("volumesonly");
    FixedClock clock(1998, 9, 5);
    state.session.scriptPath = p("job.rip");
    ASSERT_TRUE(WriteScript(saved, state.session.scriptPath, clock));

    PackagingJob loaded;
    loaded.setWrapInZips(false); // not in a script: the window's value stays
    ASSERT_TRUE(ReadScript(loaded, state, dir.path()).ok);
    EXPECT_TRUE(CheckLoadedJob(loaded, state, places, launcher).isNone());
    EXPECT_TRUE(state.session.jobComplete);
    EXPECT_EQ(loaded.archiveName(), "volumesonly");
}

// A skip entry that holds a line break would be two entries in the
// archiver's list, the first of which skips another file: the check refuses
// it, even when a file of that name exists. A script cannot carry one (its
// lines end at LF, CR LF and CR): its entry is two lines, read as two.
TEST_F(LoadedJob, ASkipEntryHoldingALineBreakIsRefused)
{
    const std::string broken = p("src/x\ny.txt");
    // Both files exist, the one with the break in its name and the one its first half names, so
    // the refusal can only come from the break and not from a missing file.
    dir.file("src/x\ny.txt", "x");
    dir.file("src/x", "the file the list would skip instead");
    const std::string list = p("src/a") + "/*.*\r\n" + broken + "\r\n";
    job.setSkipList(list);
    FixedClock clock(2024, 1, 2);
    state.session.scriptPath = p("job.rip");
    EXPECT_FALSE(WriteScript(job, state.session.scriptPath, clock)) << "the save refuses it";
    // A script written elsewhere may still hold it.
    std::string bytes;
    // Joins the lines by hand, which puts the bare LF of the entry into the file just as the save
    // refused to do.
    for (const std::string& line : ScriptLines(job, clock.now()))
        bytes += line + "\r\n";
    dir.file("job.rip", bytes);
    // Emptied first, so that the list compared below can only come from the script.
    job.setSkipList("");
    ASSERT_TRUE(ReadScript(job, state, {}).ok);
    ASSERT_EQ(job.skipList(), p("src/a") + "/*.*\r\n" + p("src/x") + "\r\ny.txt\r\n") << "two lines, two entries";

    for (const LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended}) {
        SCOPED_TRACE(mode == LaunchMode::Interactive ? "interactive" : "unattended");
        state.session.launchMode = mode;
        // Set again for each mode because the check empties the list in both, unlike an archive
        // name, which an unattended check leaves alone.
        job.setSkipList(list);
        const Outcome out = check();
        EXPECT_FALSE(state.session.jobComplete);
        EXPECT_EQ(out.page, Page::Skip);
        EXPECT_EQ(job.skipList(), "");
        // The reason shows the break as a space, "x y.txt" for "x\ny.txt", which keeps it on one
        // line.
        EXPECT_EQ(out.reason, "the skip entry \"" + p("src/x y.txt") + "\" holds a line break");
        if (mode == LaunchMode::Interactive)
            EXPECT_EQ(out.message, errorMessage("Line breaks aren't allowed in skip path"));
        else
            EXPECT_FALSE(out.message.has_value());
    }
}
