/*
 * Checks how the first argument selects help, version or an unknown-option report, and what the
 * version and usage texts contain. The version is compared whole, the usage text only by pieces.
 */
#include <gtest/gtest.h>

#include "job/HelpAndVersion.h"

using namespace zarvo;

TEST(InfoRequest, OnlyTheFirstArgumentIsAnOption)
{
    // A known option must match exactly, so "--HELP", "--help " and "--help=x" are unknown. Two
    // leading dashes make an argument an option; with a single dash only "-h" is one, and "-x.rip"
    // or "-" gives no request.
    const struct {
        std::vector<std::string> arguments;
        InfoRequest request;
    } cases[] = {
        {{"--help"}, InfoRequest::Help},
        {{"-h"}, InfoRequest::Help},
        {{"--version"}, InfoRequest::Version},
        {{"--help", "x.rip"}, InfoRequest::Help}, // what follows is not looked at
        {{}, InfoRequest::None},
        {{"./--help"}, InfoRequest::None},         // a script of that name
        {{"!--help"}, InfoRequest::None},          // run the script "--help"
        {{"x.rip", "--bogus"}, InfoRequest::None}, // the path "x.rip --bogus"
        {{"-x.rip"}, InfoRequest::None},
        {{"-"}, InfoRequest::None},
        {{"--bogus"}, InfoRequest::UnknownOption},
        {{"--bogus", "x.rip"}, InfoRequest::UnknownOption},
        {{"--HELP"}, InfoRequest::UnknownOption},
        {{"--help "}, InfoRequest::UnknownOption},
        {{"--help=x"}, InfoRequest::UnknownOption},
        {{"--"}, InfoRequest::UnknownOption},
        {{"-h", "x.rip"}, InfoRequest::Help},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.arguments));
        EXPECT_EQ(InfoRequestOf(c.arguments), c.request);
    }
}

TEST(InfoRequest, VersionTextNamesTheProgramAndItsVersion)
{
    EXPECT_EQ(VersionText(), "Zarvo32 v3.15");
}

TEST(InfoRequest, UsageNamesTheFormsTheStatusesAndTheWritableFolder)
{
    const std::string usage = UsageText("/home/me/.local/share/zarvo32");
    // A leading line break in a piece ties it to the start of a line, and the two blanks after it
    // fix the indent. The folder passed in must fill a line of its own.
    for (const char* piece : {"zarvo32 SCRIPT ", "zarvo32 '!SCRIPT' ", "zarvo32 '$SCRIPT' ", "./--name", "--help, -h",
                              "[--archiver=rar|ace]", "zarvo32 --archiver=ace '!SCRIPT'\n", "\n  0  a completed run",
                              "\n  1  the script cannot be read", "\n  2  the run failed or was aborted",
                              "\n  3  another copy", "Zarvo32.ini", "\n  /home/me/.local/share/zarvo32\n"})
        EXPECT_NE(usage.find(piece), std::string::npos) << piece;
    EXPECT_EQ(usage.back(), '\n');
}
