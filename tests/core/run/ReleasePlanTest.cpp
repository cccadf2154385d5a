/*
 * Checks what is foretold of a release without running it: bounds on the number of volumes, their
 * names, and the full plan with its zips, notes and warnings. The counting tests use totals made
 * by hand, so no large files are needed. The plan tests change the fixture's job or its fake
 * archiver and drives and then call plan(), which works from the values of that moment.
 */
#include "run/ReleasePlan.h"

#include <gtest/gtest.h>

#include "Fakes.h"
#include "ScriptedArchiver.h"
#include "TempDir.h"
#include "run/ReleasePlanText.h"
#include "run/VolumeCount.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

TreeTotals oneFile(uint64_t bytes)
{
    TreeTotals t;
    t.bytes = bytes;
    t.files = 1;
    t.folders = 1;
    t.nameBytes = t.longestName = 8;
    return t;
}

TEST(VolumeCount, StoredDataAwayFromAVolumesEndIsCountedExactly)
{
    for (const Archiver archiver : {Archiver::Rar, Archiver::Ace}) {
        // Size 3 is a floppy of 1,440,000 bytes. The data stops 5,000 bytes short of five of them,
        // which leaves the headers room, so low and high agree.
        const VolumeCount floppies = CountVolumes(archiver, 3, 0, oneFile(5 * 1440000 - 5000), "src");
        EXPECT_TRUE(floppies.certain());
        EXPECT_EQ(floppies.high, 5);
        // The headers need room of their own: whole volumes of data take one more.
        EXPECT_EQ(CountVolumes(archiver, 1, 0, oneFile(10 * 500000), "src").high, 11);
        // Volume size 0 means no splitting: one volume whatever the size.
        EXPECT_EQ(CountVolumes(archiver, 0, 0, oneFile(10 * 500000), "src").high, 1);
    }
}

TEST(VolumeCount, DataEndingAtAVolumesEndOrCompressedIsAnEstimate)
{
    // 997,500 bytes leave 2,500 free in two volumes. Twenty files with 800 bytes of names may or
    // may not fit their headers in there, hence 2 to 3.
    TreeTotals many = oneFile(2 * 500000 - 2500);
    many.files = 20;
    many.nameBytes = 20 * 40;
    const VolumeCount atTheEnd = CountVolumes(Archiver::Rar, 1, 0, many, "src");
    EXPECT_EQ(atTheEnd.low, 2);
    EXPECT_EQ(atTheEnd.high, 3);
    // Ten volumes' worth of data plus headers needs 11 if nothing shrinks; if it shrinks well, one
    // may do.
    const VolumeCount compressed = CountVolumes(Archiver::Ace, 1, 3, oneFile(5000000), "src");
    EXPECT_EQ(compressed.low, 1);
    EXPECT_EQ(compressed.high, 11) << "the upper bound holds data that does not shrink";
}

TEST(ReleasePlan, VolumeNamesInTheArchiversOrder)
{
    // A single volume gets no number. With more, the digits follow the count: two for 12, three
    // for 101. An ending other than .rar stays in the name.
    EXPECT_EQ(PlannedVolumeNames(Archiver::Rar, "demo", ".rar", 1), std::vector<std::string>{"demo.rar"});
    const auto rar = PlannedVolumeNames(Archiver::Rar, "demo", ".rar", 12);
    EXPECT_EQ(rar.front(), "demo.part01.rar");
    EXPECT_EQ(rar.back(), "demo.part12.rar");
    const auto rarMany = PlannedVolumeNames(Archiver::Rar, "demo", ".001", 101);
    EXPECT_EQ(rarMany.front(), "demo.001.part001.rar");
    EXPECT_EQ(rarMany.back(), "demo.001.part101.rar");
    // After .ace come c00 to c99, a hundred names at indexes 1 to 100, so index 101 goes on with
    // .100.
    const auto ace = PlannedVolumeNames(Archiver::Ace, "demo", ".ace", 102);
    EXPECT_EQ(ace[0], "demo.ace");
    EXPECT_EQ(ace[1], "demo.c00");
    EXPECT_EQ(ace[100], "demo.c99");
    EXPECT_EQ(ace[101], "demo.100");
}

// A job that passes the checks as it stands. Three floppies hold 4,320,000 bytes, so 4,300,000
// stored bytes leave 20,000 for headers and the count is a certain 3.
struct PlanFixture : testing::Test {
    PlanFixture()
    {
        places.programDir = dir.folder("prog");
        places.homeDir = dir.folder("home");
        job.setSourcePath(dir.folder("src").string());
        job.setWorkDrive(places.homeDir.string());
        job.setDizPath(dir.file("user/file_id.diz", "line one\r\nDisk xx/xx of the set\r\n").string());
        job.setNfoPath(dir.file("user/demo.nfo", "nfo\r\n").string());
        job.setZipFolder(dir.folder("zips").string());
        job.setArchiveName("demo");
        job.setVolumeSize(3);
        job.setCompression(0);
        // Has to agree with the 4,300,000 bytes that plan() passes as the tree's totals.
        state.source.sizeMB = 4.3f;
        drives.setFree("/", 1ull << 40);
    }

    ReleasePlan plan() { return PlanRelease(job, state, oneFile(4300000), PlanPorts{places, archiver, drives, {}}); }

    TempDir dir;
    ProgramPlaces places;
    PackagingJob job;
    JobState state;
    ScriptedArchiver archiver;
    FixedDriveInfo drives;
};

TEST_F(PlanFixture, ZipsWithTheNumberedDizAndTheTaggedNfo)
{
    job.setDizAutoNumber(true);
    // Column and line count from 1: in the second line, "Disk " fills columns 1 to 5 and the first
    // x is at 6.
    job.setDizColumn("6");
    job.setDizLine("2");
    job.setExtraFirstZipOnly(1);
    const ReleasePlan p = plan();
    ASSERT_TRUE(p.runWouldStart) << p.reason;
    ASSERT_EQ(p.zips.size(), 3u);
    EXPECT_TRUE(p.countCertain());
    EXPECT_EQ(p.zips[1].zipName, "demo02.zip");
    EXPECT_EQ(p.zips[1].volume, "demo.part2.rar");
    EXPECT_EQ(p.zips[1].volumeBytes, 1440000u);
    EXPECT_EQ(p.zips[1].diz, "line one\r\nDisk 02/03 of the set\r\n");
    EXPECT_EQ(p.zips[0].nfoName, "demo.nfo");
    EXPECT_TRUE(p.zips[0].nfo.starts_with("nfo\r\n\r\n                            Packaged with"));
    EXPECT_EQ(p.zips[1].nfoName, "") << "the nfo goes into the first zip only";
    EXPECT_GT(p.releaseBytes, 4300000u);
}

TEST_F(PlanFixture, AttendedChecksAskNothingAndWriteNothing)
{
    // An attended run would ask about this zip. The plan turns the question into a note and still
    // reports that the run would start.
    dir.file("zips/demo01.zip", "older");
    job.setDizAutoNumber(true);
    job.setDizColumn("6");
    job.setDizLine("2");
    // Asks for the numbering test to show its result, yet the plan must leave no test copy behind,
    // as checked below.
    state.session.dizTestShowsResult = true;
    const ReleasePlan p = plan();
    EXPECT_TRUE(p.runWouldStart) << p.reason;
    EXPECT_EQ(p.notes, std::vector<std::string>{"Duplicate zip name in zip directory Overwrite?"});
    const std::string text = ReleasePlanText(p, job);
    const std::string last = "replaces 1 zip in " + job.resolved(job.zipFolder()) + ": demo01.zip\n";
    EXPECT_TRUE(text.ends_with(last)) << text;
    EXPECT_FALSE(fs::exists(places.dizTestCopy()));
    EXPECT_FALSE(fs::exists(places.workingCopies()));
}

TEST_F(PlanFixture, VolumesOnlyAndRefusals)
{
    job.setWrapInZips(false);
    // The empty paths are no obstacle here, since without zips there is nothing to put a diz or
    // nfo into.
    job.setDizPath("");
    job.setNfoPath("");
    job.setZipFolder("");
    job.setArchiver(Archiver::Ace);
    ReleasePlan p = plan();
    ASSERT_TRUE(p.runWouldStart) << p.reason;
    ASSERT_EQ(p.zips.size(), 3u);
    EXPECT_EQ(p.zips[2].zipName, "");
    EXPECT_EQ(p.zips[2].volume, "demo.c01");

    archiver.found = false;
    // The same job planned again: a refused plan gives the reason and lists no zips.
    p = plan();
    EXPECT_FALSE(p.runWouldStart);
    EXPECT_TRUE(p.reason.starts_with("ace was not found")) << p.reason;
    EXPECT_TRUE(p.zips.empty());
}

TEST_F(PlanFixture, FreeSpaceIsAWarningOnly)
{
    // The 1,000 bytes apply to the work drive and the zip folder alike, so each gets a warning of
    // its own.
    drives.setFree("/", 1000);
    const ReleasePlan p = plan();
    EXPECT_TRUE(p.runWouldStart);
    ASSERT_EQ(p.warnings.size(), 2u);
    EXPECT_TRUE(p.warnings[0].starts_with("You might not have enough free space on")) << p.warnings[0];
    EXPECT_TRUE(p.warnings[1].starts_with("the zip folder ")) << p.warnings[1];
}

} // namespace
