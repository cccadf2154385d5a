#include <gtest/gtest.h>

#include "TempDir.h"
#include "run/ArchiverOutcome.h"

using namespace zarvo;

namespace {

struct ErrorLineCase {
    const char* program;
    const char* errorOutput;
    const char* lastLine;
};

void PrintTo(const ErrorLineCase& c, std::ostream* os)
{
    *os << c.program << ": " << testing::PrintToString(std::string(c.errorOutput));
}

class LastErrorLineOf : public testing::TestWithParam<ErrorLineCase> {};

TEST_P(LastErrorLineOf, TheLineThatSaysWhatWentWrong)
{
    const auto& c = GetParam();
    EXPECT_EQ(LastErrorLine(c.errorOutput, c.program), c.lastLine);
}

INSTANTIATE_TEST_SUITE_P(
    ArchiverOutput, LastErrorLineOf,
    testing::Values(
        // rar: its message, then the system's text on a line of its own
        // (which rar sometimes gets wrong), and no line end.
        ErrorLineCase{"rar", "\nWrite error in the file /w/demo.part3.rar\nNo such file or directory",
                      "Write error in the file /w/demo.part3.rar"},
        ErrorLineCase{"rar", "\nCannot open /src/a\nPermission denied\n\nCannot open /src/b\nPermission denied\n",
                      "Cannot open /src/b"},
        // ace: one line of its own, its name in front.
        ErrorLineCase{"ace", "ace: the file is too large for an ACE archive (4 GiB or more): /src/big\n",
                      "the file is too large for an ACE archive (4 GiB or more): /src/big"},
        ErrorLineCase{"rar", "  User break  \r\n\r\n", "User break"},
        // A system text alone is all there is to tell.
        ErrorLineCase{"rar", "No space left on device\n", "No space left on device"},
        // Another program's name stays.
        ErrorLineCase{"rar", "ace: refused\n", "ace: refused"}, ErrorLineCase{"rar", "", ""},
        ErrorLineCase{"rar", "\n \n", ""}),
    [](const testing::TestParamInfo<ErrorLineCase>& info) { return "case" + std::to_string(info.index); });

TEST(ArchiverFailureReason, NamesTheArchiverItsStatusAndItsLastErrorLine)
{
    EXPECT_EQ(ArchiverFailureReason("rar", 5, "Write error in the file demo.part3.rar"),
              "rar ended with status 5: Write error in the file demo.part3.rar");
    EXPECT_EQ(ArchiverFailureReason("ace", 137, ""), "ace ended with status 137");
}

TEST(FileTail, GivesTheEndOfALongFileAndAllOfAShortOne)
{
    TempDir dir;
    const auto shortFile = dir.file("short.txt", "one\ntwo\n");
    EXPECT_EQ(FileTail(shortFile, 100), "one\ntwo\n");
    const auto longFile = dir.file("long.txt", std::string(1000, 'x') + "last line\n");
    EXPECT_EQ(FileTail(longFile, 10), "last line\n");
    EXPECT_EQ(FileTail(dir.path() / "missing.txt"), "");
}

} // namespace
