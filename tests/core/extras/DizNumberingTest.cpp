/*
 * Checks how a disk number such as 03/12 is put into a diz text at a chosen line and column.
 * TestDizNumbering tries the settings first and either passes or names the page and box to
 * correct; TestDizButton also opens the numbered sample in the editor. WriteNumberedDiz then makes
 * the real copy from the zip index and count in the run state, and CopyDizToWorking copies without
 * numbering. The source diz must survive all of this, even when its path is that of a copy about
 * to be written.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include "ExtrasFixture.h"
#include "extras/DizNumbering.h"
#include "extras/DizPage.h"
#include "extras/WorkFiles.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

const std::string kDisk2 = "l1\r\nl2\r\nl3\r\nl4\r\nDisk ?\?/?? of the set\r\nend\r\n";
const std::string kDisk3 = "l1\r\nl2\r\nl3\r\nl4\r\nDisk ??\?/??? of the set\r\nend\r\n";

struct DizTest : ExtrasFixture {
    // Column and line are passed as text, as the job stores them, so tests can give empty or
    // malformed input. A second call within a test replaces the earlier diz and settings.
    void useDiz(const std::string& bytes, const std::string& column, const std::string& line)
    {
        job.setDizPath(userFile("file_id.diz", bytes));
        job.setDizAutoNumber(true);
        job.setDizColumn(column);
        job.setDizLine(line);
    }
    Outcome test() { return TestDizNumbering(job, state, places, launcher); }
};

} // namespace

TEST(NumberText, WidthsAndWiderNumbers)
{
    // The flag sets a minimum width of two or three digits; a wider number is never cut, as
    // 100/104 and 1004 show.
    EXPECT_EQ(NumberText(3, 12, false), "03/12");
    EXPECT_EQ(NumberText(3, 12, true), "003/012");
    EXPECT_EQ(NumberText(100, 104, false), "100/104");
    EXPECT_EQ(NumberText(12, 1004, true), "012/1004");
}

// The test of the numbering settings, one diz per case.
struct TestCase {
    const char* name;
    std::string diz;
    std::string column, line;
    bool threeDigits;
    bool passes;
    // Failures without a message still name a box; it is how empty or unusable entries are
    // reported.
    Focus focus;         // with a failure: the box the user is pointed at
    const char* message; // nullptr: no message
    // Lets GoogleTest print the case name instead of the raw bytes of the struct.
    friend void PrintTo(const TestCase& c, std::ostream* os) { *os << c.name; }
};

class DizTestTable : public ::testing::TestWithParam<TestCase> {};

TEST_P(DizTestTable, PassesOrPointsAtTheBox)
{
    const TestCase& c = GetParam();
    DizTest t;
    t.useDiz(c.diz, c.column, c.line);
    t.state.run.threeDigitNumbers = c.threeDigits;
    // Set to the opposite of the expected result, so a test that leaves the flag untouched is
    // caught.
    t.state.session.dizTestPassed = !c.passes;
    const Outcome out = t.test();
    EXPECT_EQ(t.state.session.dizTestPassed, c.passes);
    EXPECT_FALSE(out.endProgram);
    if (c.passes) {
        EXPECT_TRUE(out.isNone());
        EXPECT_FALSE(fs::exists(t.places.dizTestCopy())) << "a test that shows nothing keeps no copy";
        return;
    }
    EXPECT_EQ(out.page, Page::Diz);
    EXPECT_EQ(out.focus, c.focus);
    if (c.message) {
        ASSERT_TRUE(out.message);
        EXPECT_EQ(*out.message, errorMessage(c.message, Icon::Exclamation));
    } else {
        EXPECT_FALSE(out.message);
    }
}

// The line must reach at least column + 6 characters, whatever the number of digits. For column 6
// that is 12, so these two lie on either side of the limit; for column 1 it is 7.
const std::string k11 = "0123456789A\r\n";  // column 6 + 5 characters
const std::string k12 = "0123456789AB\r\n"; // column 6 + 6 characters

INSTANTIATE_TEST_SUITE_P(
    Diz, DizTestTable,
    ::testing::Values(
        TestCase{"Disk2", kDisk2, "6", "5", false, true, Focus::None, nullptr},
        TestCase{"Disk3", kDisk3, "6", "5", true, true, Focus::None, nullptr},
        TestCase{"ColumnPlus5Fails", k11, "6", "1", false, false, Focus::DizColumn, kColumnTooHigh},
        TestCase{"ColumnPlus5FailsThreeDigits", k11, "6", "1", true, false, Focus::DizColumn, kColumnTooHigh},
        TestCase{"ColumnPlus6Passes", k12, "6", "1", false, true, Focus::None, nullptr},
        TestCase{"Column1On7", "1234567\r\n", "1", "1", true, true, Focus::None, nullptr},
        TestCase{"Column1On6", "123456\r\n", "1", "1", false, false, Focus::DizColumn, kColumnTooHigh},
        TestCase{"LastLinePasses", "a\r\nb\r\n1234567\r\n", "1", "3", false, true, Focus::None, nullptr},
        TestCase{"OneMoreLineFails", "a\r\nb\r\n1234567\r\n", "1", "4", false, false, Focus::DizLine, kLineTooHigh},
        TestCase{"CrOnlyLinesCount", "a\rb\r1234567", "1", "3", false, true, Focus::None, nullptr},
        TestCase{"EmptyDizFails", "", "1", "1", false, false, Focus::DizLine, kLineTooHigh},
        TestCase{"LfLinesCount", "a\nb\n1234567\n", "1", "3", false, true, Focus::None, nullptr},
        TestCase{"LfOneLineTooMany", "a\nb\n1234567\n", "1", "4", false, false, Focus::DizLine, kLineTooHigh},
        TestCase{"LfLineWithoutRoom", "1234567\n123456\n", "1", "2", false, false, Focus::DizColumn, kColumnTooHigh},
        TestCase{"MixedEndsCount", "a\r\nb\nc\r1234567", "1", "4", false, true, Focus::None, nullptr},
        TestCase{"EmptyColumn", kDisk2, "", "5", false, false, Focus::DizColumn, nullptr},
        TestCase{"EmptyLine", kDisk2, "6", "", false, false, Focus::DizLine, nullptr},
        TestCase{"BothEmptyColumnFirst", kDisk2, "", "", false, false, Focus::DizColumn, nullptr},
        TestCase{"ColumnZero", kDisk2, "0", "5", false, false, Focus::DizColumn, nullptr},
        TestCase{"LineZero", kDisk2, "6", "0", false, false, Focus::DizLine, nullptr},
        TestCase{"LineDoubleZeroNumbersNothing", kDisk2, "6", "00", false, true, Focus::None, nullptr},
        TestCase{"LineTextNumbersNothing", kDisk2, "6", "abc", false, true, Focus::None, nullptr},
        TestCase{"LeadingNumberOfLine", kDisk2, "6", " 5 lines", false, true, Focus::None, nullptr},
        TestCase{"ColumnDoubleZero", kDisk2, "00", "5", false, false, Focus::DizColumn, nullptr},
        TestCase{"ColumnText", kDisk2, "abc", "5", false, false, Focus::DizColumn, nullptr},
        TestCase{"ColumnNegative", kDisk2, "-3", "5", false, false, Focus::DizColumn, nullptr},
        TestCase{"ColumnFraction", kDisk2, "2.5", "5", false, false, Focus::DizColumn, nullptr},
        TestCase{"ColumnHuge", kDisk2, "1e300", "5", false, false, Focus::DizColumn, kColumnTooHigh},
        TestCase{"LineNegative", kDisk2, "6", "-3", false, false, Focus::DizLine, nullptr},
        TestCase{"LineFraction", kDisk2, "6", "1.5", false, false, Focus::DizLine, nullptr},
        TestCase{"LineHuge", kDisk2, "6", "1e300", false, false, Focus::DizLine, kLineTooHigh}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DizNumbering, TestCopyShowsTheSampleAndStaysForTheEditor)
{
    DizTest t;
    t.useDiz(kDisk2, "6", "5");
    const Outcome out = TestDizButton(t.job, t.state, t.places, t.launcher);
    EXPECT_TRUE(out.isNone());
    EXPECT_TRUE(t.state.session.dizTestPassed);
    EXPECT_FALSE(t.state.session.dizTestShowsResult) << "only for the length of the button's call";
    // The editor is given the copy, not the user's own diz, so whatever is done there leaves the
    // source alone.
    EXPECT_EQ(t.launcher.editor, std::vector<std::string>{t.places.dizTestCopy().string()});
    // The sample number is 01/99, since the real count is not needed for a test.
    EXPECT_EQ(ExtrasFixture::bytesOf(t.places.dizTestCopy()),
              "l1\r\nl2\r\nl3\r\nl4\r\nDisk 01/99 of the set\r\nend\r\n");

    // The next test writes it anew; one that shows nothing removes it.
    t.state.run.threeDigitNumbers = true;
    t.useDiz(kDisk3, "6", "5");
    // Called directly, without the button, the test has nothing to show: the copy left by the
    // first test goes away and the editor count stays at 1.
    EXPECT_TRUE(t.test().isNone());
    EXPECT_FALSE(fs::exists(t.places.dizTestCopy()));
    EXPECT_EQ(t.launcher.editor.size(), 1u);
}

TEST(DizNumbering, FailedTestLeavesTheCopyAsFarAsWritten)
{
    DizTest t;
    t.useDiz("a\rbb\n12\rlast\r", "1", "3");
    // The flag is set by hand because a test that shows nothing would keep no copy to look at.
    t.state.session.dizTestShowsResult = true;
    t.test();
    EXPECT_FALSE(t.state.session.dizTestPassed);
    EXPECT_EQ(ExtrasFixture::bytesOf(t.places.dizTestCopy()), "a\rbb\n");
    EXPECT_TRUE(t.launcher.editor.empty());
}

TEST(DizNumbering, NoTestWithoutDizOrNumbering)
{
    for (const bool passedBefore : {false, true}) {
        DizTest t;
        // These settings would fail if the test ran. Since the flag keeps its earlier value,
        // whether true or false, no test took place.
        t.useDiz("short\r\n", "9", "9");
        t.state.session.dizTestPassed = passedBefore;
        t.job.setDizAutoNumber(false);
        EXPECT_TRUE(t.test().isNone());
        t.job.setDizAutoNumber(true);
        t.job.setDizPath("");
        EXPECT_TRUE(t.test().isNone());
        EXPECT_EQ(t.state.session.dizTestPassed, passedBefore);
        EXPECT_FALSE(fs::exists(t.places.dizTestCopy()));
    }
}

TEST(DizNumbering, UnattendedShowsNoMessage)
{
    DizTest t;
    t.state.session.launchMode = LaunchMode::UnattendedDated;
    t.useDiz("short\r\n", "1", "1");
    // "short" has 5 characters where column 1 needs 7. Page and focus are set as in an attended
    // run; the message alone is dropped, as nobody is there to close it.
    const Outcome out = t.test();
    EXPECT_FALSE(t.state.session.dizTestPassed);
    EXPECT_EQ(out.page, Page::Diz);
    EXPECT_EQ(out.focus, Focus::DizColumn);
    EXPECT_FALSE(out.message);
    EXPECT_FALSE(out.endProgram);
}

TEST(DizNumbering, DizThatCannotBeReadFailsWithAMessage)
{
    DizTest t;
    t.useDiz(kDisk2, "6", "5");
    const std::string missing = (t.dir.path() / "user" / "gone.diz").string();
    const std::string folder = t.dir.folder("user/folder.diz").string();
    const std::string locked = t.userFile("locked.diz", kDisk2);
    fs::permissions(locked, fs::perms::none);
    std::vector<std::string> unreadable{missing, folder};
    // Root can read the file despite its permissions, so this case would not fail for it and is
    // left out.
    if (geteuid() != 0)
        unreadable.push_back(locked);
    for (const auto& path : unreadable) {
        t.job.setDizPath(path);
        // Reset for each path, or the failure of the one before would hide a flag that is not
        // cleared.
        t.state.session.dizTestPassed = true;
        const Outcome out = TestDizButton(t.job, t.state, t.places, t.launcher);
        EXPECT_FALSE(t.state.session.dizTestPassed) << path;
        EXPECT_FALSE(out.endProgram);
        ASSERT_TRUE(out.message) << path;
        EXPECT_EQ(out.message->text, kDizUnreadable);
        EXPECT_EQ(out.page, Page::Diz);
    }
    EXPECT_TRUE(t.launcher.editor.empty());
}

TEST(DizNumbering, DizThatIsTheTestCopyIsNotEmptied)
{
    DizTest t;
    t.useDiz(kDisk2, "6", "5");
    // Source and target are the same file here. Opening it for writing would empty it before a
    // line was read, so the test has to refuse and leave the bytes alone.
    ASSERT_TRUE(writeBytes(t.places.dizTestCopy(), kDisk2));
    t.job.setDizPath(t.places.dizTestCopy().string());
    const Outcome out = t.test();
    EXPECT_FALSE(t.state.session.dizTestPassed);
    EXPECT_TRUE(out.message);
    EXPECT_EQ(ExtrasFixture::bytesOf(t.places.dizTestCopy()), kDisk2);
}

// The numbered copy each zip receives.
struct WriteCase {
    const char* name;
    std::string diz;
    std::string column, line;
    // The number written is index/count, for example 3 and 12 for 03/12.
    int index, count;
    bool threeDigits;
    std::string written;
    friend void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.name; }
};

class WriteNumberedDizTable : public ::testing::TestWithParam<WriteCase> {};

TEST_P(WriteNumberedDizTable, WritesTheNumberAtLineAndColumn)
{
    const WriteCase& c = GetParam();
    DizTest t;
    t.useDiz(c.diz, c.column, c.line);
    // The run state takes 16-bit values; the largest in the table is 1004, so the cast loses
    // nothing.
    t.state.run.zipIndex = static_cast<int16_t>(c.index);
    t.state.run.zipCount = static_cast<int16_t>(c.count);
    t.state.run.threeDigitNumbers = c.threeDigits;
    ASSERT_TRUE(WriteNumberedDiz(t.job, t.state, t.places));
    EXPECT_EQ(ExtrasFixture::bytesOf(t.places.workingDiz()), c.written);
    // Numbering goes into the working copy; the user's diz must keep its bytes.
    EXPECT_EQ(ExtrasFixture::bytesOf(t.job.dizPath()), c.diz);
}

// The number overwrites characters instead of pushing them along. At column 6, 100/104 is two
// characters wider than the placeholder and takes the blank and the "o" of "of" with it. It never
// makes a line longer that had room: 1000/1004 on a line of 7 becomes 1000/10. A line too short
// for the column gets the number appended before its line end, so "ab" becomes "ab03/12". When the
// line does not exist or is 0, the copy equals the source and the call still succeeds.
INSTANTIATE_TEST_SUITE_P(
    Diz, WriteNumberedDizTable,
    ::testing::Values(
        WriteCase{"Disk2", kDisk2, "6", "5", 3, 12, false, "l1\r\nl2\r\nl3\r\nl4\r\nDisk 03/12 of the set\r\nend\r\n"},
        WriteCase{"Disk3", kDisk3, "6", "5", 3, 12, true, "l1\r\nl2\r\nl3\r\nl4\r\nDisk 003/012 of the set\r\nend\r\n"},
        WriteCase{"WiderThanTwoDigits", kDisk2, "6", "5", 100, 104, false,
                  "l1\r\nl2\r\nl3\r\nl4\r\nDisk 100/104f the set\r\nend\r\n"},
        WriteCase{"Column1TwoDigits", "1234567\r\n", "1", "1", 3, 12, false, "03/1267\r\n"},
        WriteCase{"Column1ThreeDigits", "1234567\r\n", "1", "1", 3, 12, true, "003/012\r\n"},
        WriteCase{"LineKeepsItsLength", "1234567\r\n", "1", "1", 1000, 1004, false, "1000/10\r\n"},
        WriteCase{"NoRoomAppends", "a\r\nab\r\n", "1", "2", 3, 12, false, "a\r\nab03/12\r\n"},
        WriteCase{"LineBeyondEndNumbersNothing", "a\r\nb", "1", "3", 3, 12, false, "a\r\nb"},
        WriteCase{"LineZeroNumbersNothing", "1234567\r\n", "1", "00", 3, 12, false, "1234567\r\n"},
        WriteCase{"LfLines", "  Demo\n  Disk ?\?/?? of 3\n  end\n", "8", "2", 2, 3, false,
                  "  Demo\n  Disk 02/03 of 3\n  end\n"},
        WriteCase{"EveryLineKeepsItsEnd", "a\rb\r\nDisk ?\?/?\?!!\nx", "6", "3", 1, 2, false,
                  "a\rb\r\nDisk 01/02!!\nx"},
        WriteCase{"NoRoomAppendsBeforeTheLf", "a\nab\nc", "1", "2", 3, 12, false, "a\nab03/12\nc"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DizNumbering, NumberedCopyRefusesWhatTheTestRefuses)
{
    DizTest t;
    // A negative column first, then a valid one with a diz that does not exist: each is enough for
    // a refusal.
    t.useDiz(kDisk2, "-3", "5");
    EXPECT_FALSE(WriteNumberedDiz(t.job, t.state, t.places));
    t.job.setDizColumn("6");
    t.job.setDizPath((t.dir.path() / "user" / "missing.diz").string());
    EXPECT_FALSE(WriteNumberedDiz(t.job, t.state, t.places));
}

TEST(DizNumbering, WorkingDizAsSourceIsLeftIntact)
{
    DizTest t;
    t.useDiz(kDisk2, "6", "5");
    ASSERT_TRUE(ensureWorkingCopies(t.places));
    ASSERT_TRUE(writeBytes(t.places.workingDiz(), kDisk2));
    t.job.setDizPath(t.places.workingDiz().string());
    // Both ways of filling the working diz have to notice that it is also the source and refuse,
    // since truncating the target would destroy it.
    EXPECT_FALSE(WriteNumberedDiz(t.job, t.state, t.places));
    EXPECT_FALSE(CopyDizToWorking(t.job, t.places));
    EXPECT_EQ(ExtrasFixture::bytesOf(t.places.workingDiz()), kDisk2);
}

TEST(DizNumbering, CopyToWorkingIsWritable)
{
    DizTest t;
    t.useDiz("plain\n", "", "");
    // The source is read-only, and a copy that took over this permission could not be overwritten
    // by the next one. The second copy at the end checks just that.
    fs::permissions(t.job.dizPath(), fs::perms::owner_read);
    ASSERT_TRUE(ensureWorkingCopies(t.places));
    // Longer than the new content, so a tail left behind by a copy that does not truncate would
    // show.
    ASSERT_TRUE(writeBytes(t.places.workingDiz(), "old, longer content"));
    ASSERT_TRUE(CopyDizToWorking(t.job, t.places));
    EXPECT_EQ(ExtrasFixture::bytesOf(t.places.workingDiz()), "plain\n");
    EXPECT_NE(fs::status(t.places.workingDiz()).permissions() & fs::perms::owner_write, fs::perms::none);
    // Copied again over the first copy.
    ASSERT_TRUE(CopyDizToWorking(t.job, t.places));
}
