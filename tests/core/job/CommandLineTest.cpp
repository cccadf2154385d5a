/*
 * Checks three functions, each on its own: one splits a command line into launch mode and script
 * path, one joins arguments into such a line, and one takes a leading archiver option off the
 * arguments. The first two work on plain text without any quoting rules, so blanks and quotes
 * count as part of a path.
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

void PrintTo(const CommandLineCase& c, std::ostream* os)
{
    *os << c.name;
}

class CommandLineParse : public ::testing::TestWithParam<CommandLineCase> {};

// One prefix character at most is taken off, and the rest is the path unchanged. "$!x.rip" gives
// the dated mode with "!x.rip", while " !x.rip" starts with a blank, so it stays interactive and
// keeps its whole text as the path.
TEST_P(CommandLineParse, ModeAndPathFromTheFirstCharacter)
{
    const auto& c = GetParam();
    const CommandLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(parsed.mode, c.mode);
    EXPECT_EQ(parsed.scriptPath, c.path);
}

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

// Joining adds no quotes, so a path split at a blank becomes whole again. An empty argument still
// brings its separator: {"", "x"} gives " x".
TEST(CommandLineText, ArgumentsJoinedWithSingleSpaces)
{
    EXPECT_EQ(CommandLineText({}), "");
    EXPECT_EQ(CommandLineText({"!/a"}), "!/a");
    EXPECT_EQ(CommandLineText({"/my", "jobs/x.rip"}), "/my jobs/x.rip");
    EXPECT_EQ(CommandLineText({"", "x"}), " x");
}

// Only the first argument is the option; what follows is the command line
// as without it.
TEST(ArchiverOption, TheFirstArgumentChoosesTheArchiverForTheStart)
{
    using Args = std::vector<std::string>;
    const std::string unknown = "unknown archiver \"zip\" in --archiver=zip: use --archiver=rar or --archiver=ace";
    // An empty archiver can mean that no option was given or that its value is unknown; the error
    // text tells the two apart. A recognised option is left out of the rest even when its value is
    // bad. "--archiver" without "=" has an empty value and does not take the next argument, so
    // "ace" stays in the rest. Values are case-sensitive.
    const struct {
        Args arguments;
        std::optional<Archiver> archiver;
        Args rest;
        std::string error;
    } cases[] = {
        {{}, std::nullopt, {}, ""},
        {{"!/a/job.rip"}, std::nullopt, {"!/a/job.rip"}, ""},
        {{"--archiver=ace", "!/a/job.rip"}, Archiver::Ace, {"!/a/job.rip"}, ""},
        {{"--archiver=rar", "/my", "job.rip"}, Archiver::Rar, {"/my", "job.rip"}, ""},
        {{"--archiver=ace"}, Archiver::Ace, {}, ""},
        {{"!/a/job.rip", "--archiver=ace"}, std::nullopt, {"!/a/job.rip", "--archiver=ace"}, ""},
        {{"--archiver=zip", "!/a/job.rip"}, std::nullopt, {"!/a/job.rip"}, unknown},
        {{"--archiver=ACE"},
         std::nullopt,
         {},
         "unknown archiver \"ACE\" in --archiver=ACE: use --archiver=rar or --archiver=ace"},
        {{"--archiver", "ace"},
         std::nullopt,
         {"ace"},
         "unknown archiver \"\" in --archiver: use --archiver=rar or --archiver=ace"},
        {{"--archivers=ace"}, std::nullopt, {"--archivers=ace"}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        const ArchiverChoice choice = TakeArchiverOption(c.arguments);
        EXPECT_EQ(choice.archiver, c.archiver);
        EXPECT_EQ(choice.rest, c.rest);
        EXPECT_EQ(choice.error, c.error);
    }
}
