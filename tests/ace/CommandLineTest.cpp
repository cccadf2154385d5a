// The words the archiver stage gives ace, read into a command, or refused
// with the reason.

#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

using Words = std::vector<std::string>;

// Calls the parser directly, with no archiver run, and checks both sides of its result. The first
// test follows accepted words into the command's fields; the second walks a table of refused ones,
// expecting no command and the exact reason.
TEST(AceCommandLine, ReadsTheSwitchesTheArchiveTheSourceAndTheLists)
{
    const auto parsed =
        ace::parseCommandLine({"a", "-r", "-y", "-v1440", "-m5", "out/demo.ace", "my", "game", "-x@a.lst", "-x@b.lst"});
    // Must stop the test on failure, since the next line dereferences the command.
    ASSERT_TRUE(parsed.command) << parsed.problem;
    const ace::AddCommand& c = *parsed.command;
    EXPECT_EQ(c.archivePath, "out/demo.ace");
    EXPECT_EQ(c.sourcePath, "my game") << "the words of a source with a space, joined";
    // The number after -v counts thousands of bytes, not 1,024s: 1440 * 1000 = 1,440,000.
    EXPECT_EQ(c.volumeBytes, 1'440'000u);
    EXPECT_EQ(c.compressionLevel, 5);
    EXPECT_EQ(c.exclusionListPaths, (Words{"a.lst", "b.lst"})) << "in the order given";

    // The last word here is game, so the bare -x@ before it stays source text; in last place it is
    // refused, as the table below shows.
    const auto plain = ace::parseCommandLine({"a", "demo.ace", "-x@", "game"});
    ASSERT_TRUE(plain.command) << plain.problem;
    EXPECT_EQ(plain.command->sourcePath, "-x@ game") << "only the lists that end the line are lists";
    EXPECT_FALSE(plain.command->volumeBytes);
    EXPECT_TRUE(plain.command->exclusionListPaths.empty());
}

TEST(AceCommandLine, RefusesWhatItDoesNotUnderstandWithTheReason)
{
    // No words at all give an empty problem, so a missing command, not a filled problem, marks a
    // refusal.
    const struct {
        Words words;
        const char* problem;
    } cases[] = {
        {{}, ""},
        {{"x", "demo.ace", "game"}, "unknown command: x"},
        {{"a", "-v0", "demo.ace", "game"}, "bad volume size: -v0"},
        {{"a", "-v4000001", "demo.ace", "game"}, "bad volume size: -v4000001"},
        {{"a", "-v12k", "demo.ace", "game"}, "bad volume size: -v12k"},
        {{"a", "-m6", "demo.ace", "game"}, "bad compression level: -m6"},
        {{"a", "-m", "demo.ace", "game"}, "bad compression level: -m"},
        {{"a", "-q", "demo.ace", "game"}, "unknown switch: -q"},
        {{"a", "-r"}, "no archive name"},
        {{"a", "demo.ace"}, "no source"},
        {{"a", "demo.ace", "-x@a.lst"}, "no source"},
        {{"a", "demo.ace", "game", "-x@"}, "no exclusion list after -x@"},
    };
    for (const auto& c : cases) {
        const auto parsed = ace::parseCommandLine(c.words);
        EXPECT_FALSE(parsed.command) << c.problem;
        EXPECT_EQ(parsed.problem, c.problem);
    }
}

} // namespace
