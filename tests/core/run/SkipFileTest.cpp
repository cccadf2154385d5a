/*
 * Pins what WriteSkipFile returns and leaves on disk: a list is written under the program folder
 * and the switch naming that file comes back. An empty list gives an empty string, and a failed
 * write gives no value, so a caller can tell nothing to skip from an error.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/PrivateFiles.h"
#include "platform/TextFile.h"
#include "run/SkipFile.h"

using namespace zarvo;

namespace {

TEST(SkipFile, HoldsTheListAndOneMoreLineEnd)
{
    TempDir dir;
    ProgramPlaces places;
    places.programDir = dir.path();
    const auto sw = WriteSkipFile("/src/a/*.*\r\n/src/b.txt\r\n", places);
    ASSERT_TRUE(sw);
    EXPECT_EQ(*sw, "-x@" + places.skipFile().string());
    EXPECT_EQ(readBytes(places.skipFile()), std::string("/src/a/*.*\r\n/src/b.txt\r\n\r\n"));

    // A second run replaces the file.
    ASSERT_TRUE(WriteSkipFile("/src/c/*.*\r\n", places));
    EXPECT_EQ(readBytes(places.skipFile()), std::string("/src/c/*.*\r\n\r\n"));
}

TEST(SkipFile, EmptyListGivesNoSwitchAndLeavesAnOlderFile)
{
    TempDir dir;
    ProgramPlaces places;
    places.programDir = dir.path();
    dir.file("skip.txt", "old\r\n");
    EXPECT_EQ(WriteSkipFile("", places), std::string());
    EXPECT_EQ(readBytes(places.skipFile()), std::string("old\r\n"));
}

TEST(SkipFile, UnwritableFileIsReported)
{
    TempDir dir;
    ProgramPlaces places;
    // A plain file stands where the program folder's parent should be, so the write fails for root
    // as well.
    places.programDir = dir.file("plain") / "prog";
    EXPECT_FALSE(WriteSkipFile("/src/a/*.*\r\n", places));
}

} // namespace
