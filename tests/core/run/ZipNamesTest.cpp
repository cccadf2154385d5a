/*
 * Pins the parts a zip name is built from: the archive name, a date stamp in dated runs, and a
 * number when the set needs one. It also checks the labels shown for a zip, and the reverse step
 * that tells whether a file name belongs to an archive.
 */
#include <gtest/gtest.h>

#include "Fakes.h"
#include "run/ZipNames.h"

using namespace zarvo;

namespace {

TEST(ZipNames, NumberText)
{
    // Two digits are a minimum: 3 becomes 03, while 100 stays 100. A set of one, or a volume size
    // of 0, gets no number.
    struct Row {
        int index, count, volumeSize;
        bool three;
        const char* text;
    } rows[] = {
        {3, 12, 3, false, "03"},   {3, 150, 3, true, "003"},    {150, 150, 3, true, "150"},
        {99, 120, 3, false, "99"}, {100, 120, 3, false, "100"}, {1, 1, 3, false, ""},
        {1, 1, 3, true, ""},       {2, 5, 0, false, ""},        {1, 2, 199, false, "01"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ZipNumberText(r.index, r.count, r.volumeSize, r.three), r.text) << r.index << " of " << r.count;
}

TEST(ZipNames, DateStampOnlyInADatedRun)
{
    FixedClock fifth(1998, 9, 5), twentySixth(1998, 9, 26), newYear(2001, 1, 1);
    // The month has two digits, the day is not padded and the year keeps its last two: 09, 5 and
    // 98 make 09598.
    EXPECT_EQ(DateStamp(LaunchMode::UnattendedDated, fifth.now()), "09598");
    EXPECT_EQ(DateStamp(LaunchMode::UnattendedDated, twentySixth.now()), "092698");
    EXPECT_EQ(DateStamp(LaunchMode::UnattendedDated, newYear.now()), "01101");
    EXPECT_EQ(DateStamp(LaunchMode::Unattended, fifth.now()), "");
    EXPECT_EQ(DateStamp(LaunchMode::Interactive, fifth.now()), "");
}

TEST(ZipNames, FolderBaseAndZipPath)
{
    EXPECT_EQ(ZipBasePath("/home/u/zips", "demo03"), "/home/u/zips/demo03");
    EXPECT_EQ(ZipBasePath("/home/u/zips/", "demo03"), "/home/u/zips/demo03");
    EXPECT_EQ(ZipBasePath("/", "demo01"), "/demo01");
    // The root gives an empty base, so adding a slash and the name yields one slash, not two.
    EXPECT_EQ(ZipFolderBase("/"), "");
    EXPECT_EQ(ZipBaseName("demo", "09598", "01"), "demo0959801");
    EXPECT_EQ(ZipNameLabel("demo03"), "demo03.zip");
    EXPECT_EQ(ZipCountLabel(3, 12), " 3 of 12");
}

TEST(ZipNames, ZipsOfAnArchiveName)
{
    struct Row {
        const char* zip;
        bool ours;
    } rows[] = {
        {"demo.zip", true},     {"demo01.zip", true},  {"demo0959801.zip", true}, {"demo150.zip", true},
        {"demox01.zip", false}, {"dem01.zip", false},  {"demo01.zip.zip", false}, {"demo01.rar", false},
        {"Demo01.zip", false},  {"demo 1.zip", false}, {".zip", false},           {"demo", false},
    };
    // Between the archive name and .zip there may be digits or nothing, and case counts.
    for (const auto& r : rows)
        EXPECT_EQ(IsZipOfArchive(r.zip, "demo"), r.ours) << r.zip;
}

} // namespace
