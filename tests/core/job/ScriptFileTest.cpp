/*
 * Checks that jobs are written to script files and read back, down to the exact bytes and the line
 * a bad script fails at. Many tests start from fullJob, turn it into bytes with written or
 * scriptWith, and pass these to read, which fills a job through ReadScript. A script is a fixed
 * sequence of lines, and a value is found by its place, not by its key. Reading sets fields as it
 * goes, so a failure leaves the earlier fields changed. WriteScript either replaces the whole file
 * or leaves the old one untouched.
 */
#include <functional>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sys/stat.h>

#include "Fakes.h"
#include "NoFreeDescriptors.h"
#include "ScriptBytes.h"
#include "SmallDrive.h"
#include "TempDir.h"
#include "ZipContents.h"
#include "job/ScriptFile.h"
#include "platform/TextFile.h"

using namespace zarvo;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// A job with every script field set to something other than its start value.
PackagingJob fullJob()
{
    // WritesTheLinesByteForByte spells these values out and the failure cases count lines by the
    // two skip entries, so a change here has to be followed there.
    PackagingJob job;
    job.setSourcePath("/data/src");
    job.setSkipList("/data/src/a/*.*\r\n/data/src/b.txt\r\n");
    job.setDizPath("/data/file_id.diz");
    job.setDizAutoNumber(true);
    job.setDizColumn("30");
    job.setDizLine("2");
    job.setNfoPath("/data/rel.nfo");
    job.setExtraFirstZipOnly(1);
    job.setExtraKind(ExtraKind::File);
    job.setExtraPath("/data/extra.txt");
    job.setZipFolder("/data/zips");
    job.setArchiveName("demo");
    job.setVolumeSize(5);
    job.setCompression(4);
    job.setZipExtra(true);
    return job;
}

// Gives each test a temporary folder of its own and two helpers. written saves to job.rip and read
// loads from in.rip, so a test can pass the output of one straight to the other without the two
// files mixing.
class ScriptFileTest : public ::testing::Test {
protected:
    // Writes the job and returns the file's bytes.
    std::string written(const PackagingJob& job)
    {
        FixedClock clock(1998, 9, 5, 7, 8, 9);
        const auto path = dir.path() / "job.rip";
        EXPECT_TRUE(WriteScript(job, path, clock));
        return readBytes(path).value_or("");
    }

    ScriptReadResult read(PackagingJob& job, const std::string& bytes, LaunchMode mode = LaunchMode::Interactive)
    {
        // The job comes in as the caller left it and is not reset, so a test can set values first
        // and see which of them a read keeps.
        JobState state;
        state.session.launchMode = mode;
        state.session.scriptPath = dir.file("in.rip", bytes).string();
        return ReadScript(job, state, dir.path());
    }

    TempDir dir;
};

// The lines of a script of the full job with a different line at one place.
std::string scriptWith(int lineIndex, const std::string& replacement)
{
    auto lines = ScriptLines(fullJob(), std::tm{});
    lines[lineIndex] = replacement;
    return ScriptBytes(lines);
}

} // namespace

TEST_F(ScriptFileTest, WritesTheLinesByteForByte)
{
    // The skip block is its entries, one a line, closed by an empty line. The last line writes
    // true as -1, with the sign in the place that holds a blank before 0, while AutoN and File
    // write words.
    EXPECT_EQ(written(fullJob()), "Zarvo32 script - 09-05-1998  07:08:09\r\n"
                                  "Source: /data/src\r\n"
                                  "Skip: \r\n"
                                  "/data/src/a/*.*\r\n"
                                  "/data/src/b.txt\r\n"
                                  "\r\n"
                                  "Diz: /data/file_id.diz\r\n"
                                  "AutoN: True\r\n"
                                  "Col: 30\r\n"
                                  "Lin: 2\r\n"
                                  "Nfo: /data/rel.nfo\r\n"
                                  " 1st: 1\r\n"
                                  " File:True\r\n"
                                  " Extra:/data/extra.txt\r\n"
                                  "Zip: /data/zips\r\n"
                                  " name:demo\r\n"
                                  " Size: 5\r\n"
                                  " Solid: 4\r\n"
                                  " Extra:-1\r\n");
}

TEST_F(ScriptFileTest, StartJobWritesEmptySkipBlockFalseAndZero)
{
    EXPECT_EQ(written(PackagingJob{}), "Zarvo32 script - 09-05-1998  07:08:09\r\n"
                                       "Source: \r\n"
                                       "Skip: \r\n"
                                       "\r\n"
                                       "Diz: \r\n"
                                       "AutoN: False\r\n"
                                       "Col: \r\n"
                                       "Lin: \r\n"
                                       "Nfo: \r\n"
                                       " 1st: 0\r\n"
                                       " File:False\r\n"
                                       " Extra:\r\n"
                                       "Zip: \r\n"
                                       " name:\r\n"
                                       " Size: 3\r\n"
                                       " Solid: 3\r\n"
                                       " Extra: 0\r\n");
}

TEST_F(ScriptFileTest, WriteIntoAMissingFolderFails)
{
    FixedClock clock(1998, 9, 5);
    EXPECT_FALSE(WriteScript(fullJob(), dir.path() / "no" / "job.rip", clock));
}

// A line break in a name would read back as other lines: the save fails
// and the script on disk stays as it was.
TEST_F(ScriptFileTest, AJobWhoseNamesHoldALineBreakIsNotWritten)
{
    FixedClock clock(1998, 9, 5);
    const fs::path path = dir.path() / "job.rip";
    ASSERT_TRUE(WriteScript(fullJob(), path, clock));
    const auto old = readBytes(path);
    const struct {
        const char* what;
        std::function<void(PackagingJob&)> edit;
    } cases[] = {
        {"source with LF", [](PackagingJob& j) { j.setSourcePath("/data/new\nline"); }},
        {"nfo with CR", [](PackagingJob& j) { j.setNfoPath("/data/rel\r.nfo"); }},
        {"archive name with CR LF", [](PackagingJob& j) { j.setArchiveName("de\r\nmo"); }},
        {"skip entry with LF", [](PackagingJob& j) { j.setSkipList("/data/a\nb\r\n"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        PackagingJob job = fullJob();
        c.edit(job);
        EXPECT_FALSE(WriteScript(job, path, clock));
        EXPECT_EQ(readBytes(path), old);
    }
    // A CR LF in the archive name is refused, but in the skip list it ends an entry; the lone LF
    // in the case above is part of a name.
    PackagingJob twoEntries = fullJob();
    twoEntries.setSkipList("/data/a\r\n/data/b\r\n");
    EXPECT_TRUE(WriteScript(twoEntries, path, clock)) << "entries one a line are what the block holds";
}

TEST_F(ScriptFileTest, SavingOverAnExistingScriptReplacesIt)
{
    // Much longer than the 179 bytes of the new script, so a write that did not drop the old
    // content would leave a tail of # characters.
    dir.file("job.rip", std::string(5000, '#'));
    const std::string bytes = written(PackagingJob{});
    EXPECT_EQ(bytes.find('#'), std::string::npos);
    EXPECT_EQ(bytes.size(), 179u); // the start job's script, nothing left of the old file
}

// A save that does not fit on the drive fails and the old script is whole.
TEST_F(ScriptFileTest, ASaveOnAFullDriveKeepsTheOldScriptWhole)
{
    // A drive of its own, 65536 bytes large, lets the test fill it without touching the rest of
    // the disk. Where it can't be mounted the test is skipped, not failed.
    const SmallDrive drive(dir.path() / "drive", 64 * 1024);
    if (!drive.mounted())
        GTEST_SKIP() << drive.why();
    const fs::path path = drive.path() / "job.rip";
    FixedClock clock(1998, 9, 5);
    ASSERT_TRUE(WriteScript(fullJob(), path, clock));
    const auto old = readBytes(path);
    {
        // The rest of the drive filled up.
        std::FILE* filler = std::fopen((drive.path() / "filler").c_str(), "wb");
        ASSERT_NE(filler, nullptr);
        const std::string block(4096, 'f');
        // The loop's condition does the writing. The flush pushes each block out of the buffer, so
        // a full drive shows at once as a failed call and ends the loop.
        while (std::fwrite(block.data(), 1, block.size(), filler) == block.size() && std::fflush(filler) == 0) {
        }
        std::fclose(filler);
    }
    PackagingJob bigger = fullJob();
    // One long entry with its proper end, so the job is fit to be saved and the lack of room is
    // what stops it. It is far larger than the old script, so the room that one takes up would not
    // do either.
    bigger.setSkipList(std::string(20000, 'x') + "\r\n");
    EXPECT_FALSE(WriteScript(bigger, path, clock));
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(FileNamesIn(drive.path()), (std::vector<std::string>{"filler", "job.rip"}));
}

TEST_F(ScriptFileTest, FullJobRoundTrips)
{
    const PackagingJob original = fullJob();
    PackagingJob loaded;
    const auto r = read(loaded, written(original));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_TRUE(r.outcome.isNone());
    EXPECT_EQ(loaded.sourcePath(), original.sourcePath());
    EXPECT_EQ(loaded.skipList(), original.skipList());
    EXPECT_EQ(loaded.dizPath(), original.dizPath());
    EXPECT_EQ(loaded.dizAutoNumber(), original.dizAutoNumber());
    EXPECT_EQ(loaded.dizColumn(), original.dizColumn());
    EXPECT_EQ(loaded.dizLine(), original.dizLine());
    EXPECT_EQ(loaded.nfoPath(), original.nfoPath());
    EXPECT_EQ(loaded.extraFirstZipOnly(), original.extraFirstZipOnly());
    EXPECT_EQ(loaded.extraKind(), original.extraKind());
    EXPECT_EQ(loaded.extraPath(), original.extraPath());
    EXPECT_EQ(loaded.zipFolder(), original.zipFolder());
    EXPECT_EQ(loaded.archiveName(), original.archiveName());
    EXPECT_EQ(loaded.volumeSize(), original.volumeSize());
    EXPECT_EQ(loaded.compression(), original.compression());
    EXPECT_EQ(loaded.zipExtra(), original.zipExtra());
}

// A script's text kept elsewhere reads as its file does: the same fields,
// relative paths taken from the folder given, and a text that ends early
// fails at its line.
TEST_F(ScriptFileTest, AScriptsTextReadsAsItsFile)
{
    PackagingJob original = fullJob();
    original.setNfoPath("rel.nfo");
    // A zeroed time gives both sides the same header, so the two texts can be compared whole.
    const std::string text = ScriptText(ScriptLines(original, std::tm{}));
    EXPECT_EQ(text, ScriptBytes(ScriptLines(original, std::tm{})));

    PackagingJob fromText;
    const ScriptReadResult r = ReadScriptText(fromText, text, "/jobs");
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(ScriptLines(fromText, std::tm{}), ScriptLines(original, std::tm{}));
    EXPECT_EQ(fromText.resolved(fromText.nfoPath()), "/jobs/rel.nfo");

    // The cut text ends after the header and Source lines, so the reader looks for a third line
    // and fails there, with the source already set.
    const std::string cut = text.substr(0, text.find("Skip: "));
    PackagingJob early;
    const ScriptReadResult failed = ReadScriptText(early, cut, "/jobs");
    EXPECT_FALSE(failed.ok);
    EXPECT_EQ(failed.failedLine, 3);
    EXPECT_EQ(failed.reason, "line 3: the script ends early");
    EXPECT_EQ(early.sourcePath(), "/data/src");
}

// Round trips of the skip list, the name and its limit, the extra's kind.
struct RoundTripCase {
    const char* name;
    std::string skipList;
    std::string archiveName;
    int volumeSize;
    // Unset and Directory both end up as File:False in the script, so both read back as Directory.
    ExtraKind savedKind;
    // Expected after reading.
    std::string skipRead;
    std::string nameRead;
    // The script holds no limit; reading sets it to go with the size, to 20 for size 0 and to 6
    // for size 3.
    int limitRead;
    ExtraKind kindRead;
};

// GoogleTest finds this by the type of its argument and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const RoundTripCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptRoundTrip : public ScriptFileTest, public ::testing::WithParamInterface<RoundTripCase> {};

TEST_P(ScriptRoundTrip, ReadsBackWhatWasWritten)
{
    const auto& c = GetParam();
    PackagingJob job;
    job.setSkipList(c.skipList);
    job.setVolumeSize(c.volumeSize);
    // Raised before the name is set, or the start limit of 6 would cut it before it is saved. With
    // size 3 the file holds abcdefghijkl, and it is the reading that cuts it to abcdef.
    job.setArchiveNameLimit(20);
    job.setArchiveName(c.archiveName);
    job.setExtraKind(c.savedKind);

    PackagingJob loaded;
    const auto r = read(loaded, written(job));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(loaded.skipList(), c.skipRead);
    EXPECT_EQ(loaded.archiveName(), c.nameRead);
    EXPECT_EQ(loaded.archiveNameLimit(), c.limitRead);
    EXPECT_EQ(loaded.volumeSize(), c.volumeSize);
    EXPECT_EQ(loaded.extraKind(), c.kindRead);
}

INSTANTIATE_TEST_SUITE_P(
    EdgeCases, ScriptRoundTrip,
    ::testing::Values(RoundTripCase{"EmptySkipList", "", "demo", 3, ExtraKind::File, "", "demo", 6, ExtraKind::File},
                      RoundTripCase{"TwoSkipEntries", "/s/a/*.*\r\n/s/b\r\n", "demo", 3, ExtraKind::File,
                                    "/s/a/*.*\r\n/s/b\r\n", "demo", 6, ExtraKind::File},
                      RoundTripCase{"SizeZeroKeepsTwelveCharacters", "", "abcdefghijkl", 0, ExtraKind::File, "",
                                    "abcdefghijkl", 20, ExtraKind::File},
                      RoundTripCase{"SizeThreeCutsToSix", "", "abcdefghijkl", 3, ExtraKind::File, "", "abcdef", 6,
                                    ExtraKind::File},
                      RoundTripCase{"DirectoryStaysDirectory", "", "demo", 3, ExtraKind::Directory, "", "demo", 6,
                                    ExtraKind::Directory},
                      RoundTripCase{"NeitherOptionLoadsAsDirectory", "", "demo", 3, ExtraKind::Unset, "", "demo", 6,
                                    ExtraKind::Directory}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, SkipEntriesAreAddedToWhatTheListHolds)
{
    PackagingJob loaded;
    // Reading appends and does not replace: the old entry keeps its place and the script's two
    // follow. A job that should hold the script's list alone has to start with an empty one.
    loaded.setSkipList("/old\r\n");
    ASSERT_TRUE(read(loaded, written(fullJob())).ok);
    EXPECT_EQ(loaded.skipList(), "/old\r\n/data/src/a/*.*\r\n/data/src/b.txt\r\n");
}

TEST_F(ScriptFileTest, AnEditedHeaderLoadsTheSame)
{
    PackagingJob a, b;
    // The header has to be there as a line, but its text sets no field, and it may be empty.
    ASSERT_TRUE(read(a, scriptWith(0, "anything at all, even \"Source: x\"")).ok);
    ASSERT_TRUE(read(b, scriptWith(0, "")).ok);
    EXPECT_EQ(a.sourcePath(), "/data/src");
    EXPECT_EQ(b.sourcePath(), "/data/src");
}

TEST_F(ScriptFileTest, ValuesComeFromPositionsNotKeys)
{
    PackagingJob job;
    // The keys in front of the values are replaced by other characters of the same length, so a
    // value is found by counting: eight characters stand before /other as in "Source: ", five
    // before /d as in "Diz: ". The name line comes before the size, yet its ten letters stay whole
    // because size 0 goes with a limit of 20.
    const std::string bytes = "h\r\nXXXXXXXX/other\r\nS\r\n\r\nDDDDD/d\r\nAAAAAAA1\r\nCCCCC7\r\nLLLLL8\r\n"
                              "NNNNN/n\r\n1111102\r\nFFFFFF0\r\nEEEEEEE/e\r\nZZZZZ/z\r\nMMMMMMlongername\r\n"
                              "SSSSSSS0\r\nOOOOOOO 5\r\nXXXXXXX 0\r\n";
    const auto r = read(job, bytes);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(job.sourcePath(), "/other");
    EXPECT_EQ(job.dizPath(), "/d");
    EXPECT_TRUE(job.dizAutoNumber());
    EXPECT_EQ(job.dizColumn(), "7");
    EXPECT_EQ(job.dizLine(), "8");
    EXPECT_EQ(job.nfoPath(), "/n");
    EXPECT_EQ(job.extraFirstZipOnly(), 2);
    EXPECT_EQ(job.extraKind(), ExtraKind::Unset); // "0" is false for the File option only
    EXPECT_EQ(job.extraPath(), "/e");
    EXPECT_EQ(job.zipFolder(), "/z");
    EXPECT_EQ(job.archiveName(), "longername");
    EXPECT_EQ(job.volumeSize(), 0);
    EXPECT_EQ(job.compression(), 5);
    EXPECT_FALSE(job.zipExtra());
}

// The script as another editor saves it: its lines, each with the end the
// case gives it in turn.
std::string withLineEnds(const std::vector<std::string>& lines, const std::vector<std::string>& ends)
{
    std::string bytes;
    // The ends are used in turn and start over, so with three ends the fourth line gets the first
    // again. The list of ends must hold at least one.
    for (size_t i = 0; i < lines.size(); ++i)
        bytes += lines[i] + ends[i % ends.size()];
    return bytes;
}

struct LineEndCase {
    const char* name;
    std::vector<std::string> ends;
    friend void PrintTo(const LineEndCase& c, std::ostream* os) { *os << c.name; }
};

class ScriptLineEnds : public ScriptFileTest, public ::testing::WithParamInterface<LineEndCase> {};

// Every end loads the same job, and a save writes it back with CR LF.
TEST_P(ScriptLineEnds, LoadTheSameJobAndSaveWithCrLf)
{
    // The written script's lines, the skip block split into its own lines.
    std::vector<std::string> lines;
    std::string crLf = written(fullJob());
    // Splits at each CR LF; end is assigned in the condition before it is used. The empty line
    // that closes the skip block becomes an empty string and has to be kept, or the block would
    // not end. ScriptLines would not do here, as it holds the skip block as one entry with its CR
    // LF inside.
    for (size_t at = 0, end; (end = crLf.find("\r\n", at)) != std::string::npos; at = end + 2)
        lines.push_back(crLf.substr(at, end - at));

    PackagingJob job;
    const auto r = read(job, withLineEnds(lines, GetParam().ends));
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(ScriptLines(job, std::tm{}), ScriptLines(fullJob(), std::tm{}));
    EXPECT_EQ(written(job), crLf);
}

// Neighbouring ends test the split: the empty line of the skip block is the sixth, so with LfAndCr
// it follows an LF and ends in CR. The pair LF CR must count as two ends, while the CR LF in Mixed
// is one.
INSTANTIATE_TEST_SUITE_P(Ends, ScriptLineEnds,
                         ::testing::Values(LineEndCase{"CrLf", {"\r\n"}}, LineEndCase{"Lf", {"\n"}},
                                           LineEndCase{"Cr", {"\r"}}, LineEndCase{"Mixed", {"\n", "\r\n", "\r"}},
                                           LineEndCase{"LfAndCr", {"\n", "\r"}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, AScriptWithLfEndsThatStopsEarlySaysWhere)
{
    PackagingJob job;
    const auto r = read(job, "h\nSource: /a\n");
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedLine, 3);
    EXPECT_EQ(job.sourcePath(), "/a");
}

TEST_F(ScriptFileTest, LinesAfterTheLastAreNeverRead)
{
    PackagingJob job;
    ASSERT_TRUE(read(job, scriptWith(16, " Extra: 0") + "garbage\r\n\x01\x02").ok);
    EXPECT_FALSE(job.zipExtra());
}

TEST_F(ScriptFileTest, EndInsideTheSkipBlockKeepsWhatWasRead)
{
    PackagingJob job;
    job.setDizPath("/before");
    const auto r = read(job, "h\r\nSource: /src\r\nSkip: \r\n/src/a/*.*\r\n/src/b\r\n");
    EXPECT_FALSE(r.ok);
    ASSERT_TRUE(r.outcome.message.has_value());
    EXPECT_EQ(*r.outcome.message,
              errorMessage("Error in Zarvo script\nError in script \"" + (dir.path() / "in.rip").string() +
                               "\": line 6: the script ends inside the skip block",
                           Icon::Stop));
    EXPECT_EQ(r.failedLine, 6);
    EXPECT_EQ(job.sourcePath(), "/src");
    EXPECT_EQ(job.skipList(), "/src/a/*.*\r\n/src/b\r\n");
    EXPECT_EQ(job.dizPath(), "/before");
}

TEST_F(ScriptFileTest, SizeOutOfRangeKeepsTheNameAndTheLaterOldValues)
{
    PackagingJob job;
    job.setCompression(1);
    job.setZipExtra(true);
    const auto r = read(job, scriptWith(14, " Size: 250"));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedLine, 17);
    EXPECT_EQ(job.archiveName(), "demo");
    EXPECT_EQ(job.zipFolder(), "/data/zips");
    EXPECT_EQ(job.volumeSize(), 3);
    EXPECT_EQ(job.compression(), 1);
    EXPECT_TRUE(job.zipExtra());
}

// Every failure of the reader: where it fails and what it has set by then.
struct FailureCase {
    const char* name;
    int lineIndex; // -1: the script is cut after cutLines lines
    std::string replacement;
    int cutLines;
    int failedLine;
};

void PrintTo(const FailureCase& c, std::ostream* os)
{
    *os << c.name;
}

class ScriptReadFailure : public ScriptFileTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScriptReadFailure, FailsAtItsLineWithTheMessageWhenInteractive)
{
    const auto& c = GetParam();
    std::string bytes;
    if (c.lineIndex >= 0) {
        bytes = scriptWith(c.lineIndex, c.replacement);
    } else {
        // The skip block of the full job is three lines in the file.
        const std::string all = ScriptBytes(ScriptLines(fullJob(), std::tm{}));
        size_t at = 0;
        for (int i = 0; i < c.cutLines; ++i)
            at = all.find("\r\n", at) + 2;
        bytes = all.substr(0, at);
    }
    // The mode decides on the message alone: the reason and the line are given in all three, so a
    // caller that shows no box still has them.
    for (const LaunchMode mode : {LaunchMode::Interactive, LaunchMode::Unattended, LaunchMode::UnattendedDated}) {
        PackagingJob job;
        const auto r = read(job, bytes, mode);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failedLine, c.failedLine);
        EXPECT_FALSE(r.reason.empty());
        EXPECT_EQ(r.outcome.message.has_value(), mode == LaunchMode::Interactive);
        if (r.outcome.message) {
            EXPECT_EQ(r.outcome.message->text, "Error in Zarvo script\n" + r.reason) << "the reason --check gives";
        }
        EXPECT_FALSE(r.outcome.endProgram);
        EXPECT_EQ(job.sourcePath(), c.failedLine > 2 ? "/data/src" : "");
        // The zip extra, on the last line, is never reached.
        EXPECT_FALSE(job.zipExtra());
    }
}

INSTANTIATE_TEST_SUITE_P(
    EveryFailure, ScriptReadFailure,
    ::testing::Values(
        FailureCase{"EmptyFile", -1, "", 0, 1}, FailureCase{"HeaderOnly", -1, "", 1, 2},
        FailureCase{"EndsAfterSkipBlock", -1, "", 6, 7}, FailureCase{"EndsBeforeLastLine", -1, "", 18, 19},
        FailureCase{"AutoNumberNotBoolean", 5, "AutoN: Yes", 0, 8}, FailureCase{"AutoNumberEmpty", 5, "AutoN: ", 0, 8},
        FailureCase{"AutoNumberNotANumber", 5, "AutoN: nan", 0, 8},
        FailureCase{"AutoNumberHexadecimal", 5, "AutoN: 0x10", 0, 8},
        FailureCase{"AutoNumberFraction", 5, "AutoN: 0.5", 0, 8}, FailureCase{"FirstZipOnlyThree", 9, " 1st: 3", 0, 12},
        FailureCase{"FirstZipOnlyNegative", 9, " 1st:-1", 0, 12},
        FailureCase{"FileNotBoolean", 10, " File:false", 0, 13}, FailureCase{"FileInfinite", 10, " File:inf", 0, 13},
        FailureCase{"FileWithExponent", 10, " File:1e3", 0, 13},
        FailureCase{"NulInTheHeader", 0, "Zarvo32 script\0"s, 0, 1},
        FailureCase{"NulInTheSource", 1, "Source: /data/src\0.zip"s, 0, 2},
        FailureCase{"NulInASkipEntry", 3, "/data/src/a\0/*.*\r\n"s, 0, 4},
        FailureCase{"NulInTheName", 13, " name:de\0mo"s, 0, 16},
        FailureCase{"SizeNegativeAfterPosition", 14, " Size: -5", 0, 17},
        FailureCase{"SizeHuge", 14, " Size: 1e300", 0, 17}, FailureCase{"CompressionSix", 15, " Solid: 6", 0, 18},
        FailureCase{"CompressionNegative", 15, " Solid:-1", 0, 18},
        FailureCase{"ZipExtraInfinite", 16, " Extra: 1e999", 0, 19}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScriptFileTest, SizeReadsOneCharacterAfterTheKey)
{
    // The sign sits where the number's blank is expected, so it is skipped.
    PackagingJob job;
    // With a blank before the sign, as in the SizeNegativeAfterPosition case, the blank is skipped
    // instead, -5 is read and the script is refused.
    ASSERT_TRUE(read(job, scriptWith(14, " Size:-5")).ok);
    EXPECT_EQ(job.volumeSize(), 5);
}

TEST_F(ScriptFileTest, AnUnopenableScriptFailsWithoutTouchingTheJob)
{
    for (const std::string& path :
         std::vector<std::string>{"", (dir.path() / "missing.rip").string(), "\"/x/job.rip\""}) {
        PackagingJob job;
        JobState state;
        state.session.scriptPath = path;
        const auto r = ReadScript(job, state, dir.path());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failedLine, 0);
        ASSERT_TRUE(r.outcome.message.has_value());
        EXPECT_EQ(r.outcome.message->text, "Error in Zarvo script\n" + r.reason);
        EXPECT_EQ(r.outcome.message->title, "Zarvo32 error");
        EXPECT_EQ(job.archiveNameLimit(), 6);
    }
}

TEST_F(ScriptFileTest, TheBoxOfAMissingScriptSaysWhyBelowItsText)
{
    PackagingJob job;
    JobState state;
    state.session.scriptPath = (dir.path() / "missing.rip").string();
    const auto r = ReadScript(job, state, dir.path());
    ASSERT_TRUE(r.outcome.message.has_value());
    EXPECT_EQ(*r.outcome.message, errorMessage("Error in Zarvo script\nError in script \"" + state.session.scriptPath +
                                                   "\": the script can't be opened: No such file or directory",
                                               Icon::Stop));
}

TEST_F(ScriptFileTest, TheTwoBooleanLinesTakeWholeNumbersWithASign)
{
    PackagingJob job;
    auto lines = ScriptLines(fullJob(), std::tm{});
    lines[5] = "AutoN: -1";
    lines[10] = " File:+0";
    // The start value is Unset too, so File is set first to show that the line was read. A zero
    // given as a number only takes File away and leaves Unset, while the word False selects
    // Directory.
    job.setExtraKind(ExtraKind::File);
    ASSERT_TRUE(read(job, ScriptBytes(lines)).ok);
    EXPECT_TRUE(job.dizAutoNumber());
    EXPECT_EQ(job.extraKind(), ExtraKind::Unset);
}

// A device never ends and a pipe blocks: neither is read, and the reader
// says so at once.
TEST_F(ScriptFileTest, WhatIsNoRegularFileIsNoScript)
{
    const auto pipe = dir.path() / "pipe.rip";
    // No writer is ever attached, so a plain open for reading would hang the test instead of
    // failing it.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    for (const fs::path& path : {fs::path("/dev/zero"), pipe, dir.folder("folder.rip")}) {
        PackagingJob job;
        JobState state;
        state.session.scriptPath = path.string();
        const auto r = ReadScript(job, state, dir.path());
        EXPECT_FALSE(r.ok) << path;
        EXPECT_EQ(r.failedLine, 0) << path;
        EXPECT_NE(r.reason.find("not a regular file"), std::string::npos) << r.reason;
        EXPECT_TRUE(r.outcome.message.has_value());
        EXPECT_EQ(job.sourcePath(), "");
        EXPECT_EQ(job.archiveNameLimit(), 6);
    }
}

// A missing script and one that cannot be opened for want of a
// descriptor are not the same: each says the system's reason.
TEST_F(ScriptFileTest, AScriptThatCannotBeOpenedSaysWhy)
{
    const auto path = dir.file("job.rip", written(fullJob()));
    const struct {
        fs::path script;
        bool withoutDescriptors;
        const char* why;
    } cases[] = {
        {dir.path() / "missing.rip", false, "the script can't be opened: No such file or directory"},
        {path, true, "the script can't be opened: Too many open files"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        PackagingJob job;
        JobState state;
        state.session.scriptPath = c.script.string();
        ScriptReadResult r;
        if (c.withoutDescriptors) {
            // Lives in the scope of this one read, so that it is gone before the checks and the
            // next case.
            const NoFreeDescriptors full;
            r = ReadScript(job, state, dir.path());
        } else {
            r = ReadScript(job, state, dir.path());
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, "Error in script \"" + c.script.string() + "\": " + c.why);
    }
}

TEST_F(ScriptFileTest, AScriptMayHoldUpTo16MiB)
{
    // What follows the last line is never read, so zeros may fill it up.
    const auto path = dir.file("big.rip", written(fullJob()));
    // Growing the file fills it with zeros, so the script's own lines stay at the front and the
    // size is exactly the limit.
    fs::resize_file(path, kMaxScriptBytes);
    JobState state;
    state.session.scriptPath = path.string();
    PackagingJob fits;
    const auto read = ReadScript(fits, state, dir.path());
    EXPECT_TRUE(read.ok) << read.reason;
    EXPECT_EQ(fits.archiveName(), "demo");

    // One byte more is refused before any line is read: the failed line is 0 and the source stays
    // empty.
    fs::resize_file(path, kMaxScriptBytes + 1);
    PackagingJob tooLarge;
    const auto refused = ReadScript(tooLarge, state, dir.path());
    EXPECT_FALSE(refused.ok);
    EXPECT_EQ(refused.failedLine, 0);
    EXPECT_NE(refused.reason.find("larger than 16 MiB"), std::string::npos) << refused.reason;
    EXPECT_EQ(tooLarge.sourcePath(), "");
}

// A script keeps the paths it was written with, so that it still works
// once saved and moved; each use takes a relative one from the script's own
// folder, whatever folder the program was started in, so that none reaches
// the archiver as a switch ("-df" deletes what rar packs).
TEST_F(ScriptFileTest, RelativePathsAreKeptAsWrittenAndResolvedFromTheScriptsFolder)
{
    // ScriptBytes adds a line end to each entry, so the skip entry, which already ends in CR LF,
    // gets the empty line that closes the block.
    const std::vector<std::string> lines{"h",
                                         "Source: -df",
                                         "Skip: ",
                                         "-df/sub/*.*\r\n/abs/skip.txt\r\n",
                                         "Diz: user/file_id.diz",
                                         "AutoN: False",
                                         "Col: ",
                                         "Lin: ",
                                         "Nfo: ./rel.nfo",
                                         " 1st: 0",
                                         " File:True",
                                         " Extra:",
                                         "Zip: ../zips",
                                         " name:demo",
                                         " Size: 3",
                                         " Solid: 3",
                                         " Extra: 0"};
    PackagingJob job;
    JobState state;
    const fs::path jobs = dir.path() / "jobs";
    dir.file("jobs/rel.rip", ScriptBytes(lines));
    // A relative script path is itself taken from the start folder.
    state.session.scriptPath = "jobs/rel.rip";
    ASSERT_TRUE(ReadScript(job, state, dir.path()).ok);
    EXPECT_EQ(job.sourcePath(), "-df");
    EXPECT_EQ(job.dizPath(), "user/file_id.diz");
    EXPECT_EQ(job.zipFolder(), "../zips");
    auto again = ScriptLines(job, std::tm{});
    // A save writes a header of its own, so it is replaced before the comparison.
    again[0] = "h";
    EXPECT_EQ(again, lines) << "a save writes the script back unchanged";

    EXPECT_EQ(job.resolveFrom(), jobs);
    EXPECT_EQ(job.resolved(job.sourcePath()), (jobs / "-df").string());
    EXPECT_EQ(ResolvedSkipList(job.skipList(), job.resolveFrom()),
              (jobs / "-df/sub/*.*").string() + "\r\n/abs/skip.txt\r\n");
    EXPECT_EQ(job.resolved(job.nfoPath()), (jobs / "rel.nfo").string());
    EXPECT_EQ(job.resolved(job.zipFolder()), (jobs / "../zips").string()) << "the folder before .. may be a link";
    EXPECT_EQ(job.resolved("./a/./b/"), (jobs / "a/b/").string());
    EXPECT_EQ(job.resolved(job.extraPath()), "") << "no path stays no path";
    EXPECT_EQ(job.resolved("/abs/file"), "/abs/file");

    // A script that cannot be read changes nothing, not even where the
    // job's paths are taken from.
    state.session.scriptPath = (dir.path() / "missing.rip").string();
    EXPECT_FALSE(ReadScript(job, state, "/elsewhere").ok);
    EXPECT_EQ(job.resolved(job.sourcePath()), (jobs / "-df").string());

    // A script reached through a link: from the folder of the file it
    // points to, the file a save writes.
    PackagingJob linked;
    dir.folder("elsewhere");
    // The target is taken from the link's own folder, so it leads to jobs/rel.rip. The start
    // folder passed to the read plays no part, as the script path is absolute.
    fs::create_symlink("../jobs/rel.rip", dir.path() / "elsewhere/link.rip");
    state.session.scriptPath = (dir.path() / "elsewhere/link.rip").string();
    ASSERT_TRUE(ReadScript(linked, state, "/start/here").ok);
    EXPECT_EQ(linked.resolved(linked.sourcePath()), (jobs / "-df").string());
}

TEST_F(ScriptFileTest, FieldsAreSetThroughTheSettersSoListenersHearThem)
{
    PackagingJob job;
    std::vector<JobField> heard;
    job.subscribe([&](JobField f) { heard.push_back(f); });
    ASSERT_TRUE(read(job, written(fullJob())).ok);
    // The script fields listed change because the full job differs from the start values. The name
    // limit is in no script but is heard as well, because reading sets it. Order and repeats of
    // the notices are left open.
    for (const JobField f :
         {JobField::SourcePath, JobField::SkipList, JobField::DizAutoNumber, JobField::ExtraKind,
          JobField::ArchiveNameLimit, JobField::VolumeSize, JobField::Compression, JobField::ZipExtra})
        EXPECT_NE(std::find(heard.begin(), heard.end(), f), heard.end()) << static_cast<int>(f);
}
