/*
 * Checks how the command line selects a launch mode and a script path. The arguments are first
 * joined into one text, and the parser then looks at that text's first character only.
 */
#include <gtest/gtest.h>

#include "job/CommandLine.h"

using namespace zarvo;

struct CommandLineCase {
    const char* name;
    std::string line;
    LaunchMode mode;
    std::string path;
};

// Stands beside the struct in the global namespace because gtest looks it up by the argument's
// type.
void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineParse : public ::testing::TestWithParam<CommandLineCase> {};

TEST_P(CommandLineParse, ModeAndPathFromTheFirstCharacter)
{
    const auto& c = GetParam();
    const CommandLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(parsed.mode, c.mode);
    EXPECT_EQ(parsed.scriptPath, c.path);
}

// Only one mark is taken off: "$!x.rip" is a dated run of "!x.rip". A blank in front makes the
// mark part of the path, and quotes and later blanks stay in the path unchanged.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineParse,
    ::testing::Values(CommandLineCase{"Empty", "", LaunchMode::Interactive, ""},
                      CommandLineCase{"PlainPath", "/home/u/Job.rip", LaunchMode::Interactive, "/home/u/Job.rip"},
                      CommandLineCase{"Bang", "!/home/u/Job.rip", LaunchMode::Unattended, "/home/u/Job.rip"},
                      CommandLineCase{"Dollar", "$/home/u/Job.rip", LaunchMode::UnattendedDated, "/home/u/Job.rip"},
                      CommandLineCase{"BangAlone", "!", LaunchMode::Unattended, ""},
                      CommandLineCase{"DollarThenBang", "$!x.rip", LaunchMode::UnattendedDated, "!x.rip"},
                      CommandLineCase{"BangThenDollar", "!$x.rip", LaunchMode::Unattended, "$x.rip"},
                      CommandLineCase{"QuotesKept", "!\"/a b/x.rip\"", LaunchMode::Unattended, "\"/a b/x.rip\""},
                      CommandLineCase{"LeadingBlankIsAPath", " !x.rip", LaunchMode::Interactive, " !x.rip"},
                      CommandLineCase{"BlankAfterBangKept", "! x.rip", LaunchMode::Unattended, " x.rip"}),
    [](const auto& info) { return std::string(info.param.name); });

// Joining restores a path the shell split at a blank. An empty argument still counts, so {"", "x"}
// gives " x".
TEST(CommandLineText, ArgumentsJoinedWithSingleSpaces)
{
    EXPECT_EQ(CommandLineText({}), "");
    EXPECT_EQ(CommandLineText({"!/a"}), "!/a");
    EXPECT_EQ(CommandLineText({"/my", "jobs/x.rip"}), "/my jobs/x.rip");
    EXPECT_EQ(CommandLineText({"", "x"}), " x");
}
