#include <gtest/gtest.h>

#include "run/ArchiverCommand.h"

using namespace zarvo;

namespace {

struct SwitchCase {
    Archiver archiver;
    int volumeSize;
    int compression;
    std::string switches;
};

class ArchiverSwitchesTest : public testing::TestWithParam<SwitchCase> {};

TEST_P(ArchiverSwitchesTest, VolumeThenCompression)
{
    const auto& c = GetParam();
    EXPECT_EQ(ArchiverSwitches(c.archiver, PlanVolumes(c.volumeSize, 0.0f), c.compression), c.switches)
        << (c.archiver == Archiver::Rar ? "rar" : "ace") << " size " << c.volumeSize;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiverSwitchesTest,
    testing::Values(SwitchCase{Archiver::Rar, 3, 3, "-v1440000b -m3"}, SwitchCase{Archiver::Ace, 3, 3, "-v1440 -m3"},
                    SwitchCase{Archiver::Rar, 4, 5, "-v2000000b -m5"}, SwitchCase{Archiver::Ace, 4, 5, "-v2000 -m5"},
                    SwitchCase{Archiver::Rar, 0, 0, "-v0000b -m0"}, SwitchCase{Archiver::Ace, 0, 0, " -m0"},
                    SwitchCase{Archiver::Rar, 1, 1, "-v500000b -m1"}, SwitchCase{Archiver::Ace, 1, 2, "-v500 -m2"},
                    SwitchCase{Archiver::Rar, 199, 4, "-v99500000b -m4"},
                    SwitchCase{Archiver::Ace, 199, 4, "-v99500 -m4"},
                    SwitchCase{Archiver::Rar, 30, 3, "-v15000000b -m3"},
                    SwitchCase{Archiver::Ace, 30, 3, "-v15000 -m3"}));

struct LineCase {
    Archiver archiver;
    int volumeSize;
    int compression;
    std::string source;
    bool withSkip;
    std::string line;
};

class CommandLineTest : public testing::TestWithParam<LineCase> {};

// Work drive /d, name "demo", skip file /prog/skip.txt.
TEST_P(CommandLineTest, IsPlainConcatenation)
{
    const auto& c = GetParam();
    ProgramPlaces places;
    places.programDir = "/prog";
    const VolumePlan volumes = PlanVolumes(c.volumeSize, 10.0f);
    const std::string switches = ArchiverSwitches(c.archiver, volumes, c.compression);
    const std::string skip = c.withSkip ? SkipSwitch(places) : "";
    const std::string archive = ArchiveFile("/d/Zarvo001", "demo", volumes.archiveExtension(c.archiver));
    const std::string line = c.archiver == Archiver::Rar
                                 ? RarCommandLine(switches, archive, QuotedSource(c.source), skip)
                                 : AceCommandLine(switches, archive, c.source, skip);
    EXPECT_EQ(line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandLineTest,
    testing::Values(LineCase{Archiver::Rar, 3, 3, "/games/demo", true,
                             R"(rar a -r -ep1 -v1440000b -m3 -y /d/Zarvo001/demo.rar "/games/demo" -x@/prog/skip.txt)"},
                    LineCase{Archiver::Rar, 3, 3, "/games/demo", false,
                             R"(rar a -r -ep1 -v1440000b -m3 -y /d/Zarvo001/demo.rar "/games/demo" )"},
                    LineCase{Archiver::Ace, 0, 0, "/games/demo", false,
                             "ace a -r -y  -m0 /d/Zarvo001/demo.ace /games/demo "},
                    LineCase{Archiver::Ace, 4, 5, "/my games/demo", true,
                             "ace a -r -y -v2000 -m5 /d/Zarvo001/demo.ace /my games/demo -x@/prog/skip.txt"},
                    LineCase{Archiver::Rar, 0, 1, "/my games", false,
                             R"(rar a -r -ep1 -v0000b -m1 -y /d/Zarvo001/demo.rar "/my games" )"}));

TEST(CommandLine, FolderWithBlanksStaysOneWord)
{
    ProgramPlaces places;
    places.programDir = "/opt/my apps";
    EXPECT_EQ(SkipSwitch(places), "\"-x@/opt/my apps/skip.txt\"");
    EXPECT_EQ(RarCommandLine("-v1440000b -m3", "/home/J S/Zarvo001/demo.rar", "\"/src\"", ""),
              R"(rar a -r -ep1 -v1440000b -m3 -y "/home/J S/Zarvo001/demo.rar" "/src" )");
}

TEST(CommandLine, SkipFileFollowsTheWritableFolder)
{
    ProgramPlaces places;
    places.programDir = "/opt/zarvo32";
    places.dataDir = "/home/u/.local/share/zarvo32";
    EXPECT_EQ(SkipSwitch(places), "-x@/home/u/.local/share/zarvo32/skip.txt");
}

TEST(CommandLine, ArchiveFileJoinsFolderNameAndExtension)
{
    EXPECT_EQ(ArchiveFile("/Zarvo001", "demo", ".rar"), "/Zarvo001/demo.rar");
    EXPECT_EQ(ArchiveFile("/home/u/Zarvo012", "x", ".ace"), "/home/u/Zarvo012/x.ace");
}

} // namespace
