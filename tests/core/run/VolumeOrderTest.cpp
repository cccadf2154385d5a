/*
 * Checks the order in which a set's volumes are taken up and how a work folder is listed.
 * NaturalLess is tested on pairs of names, then SortVolumes on hand-written lists. Generated ace
 * and rar sets are then shuffled and must come back in the order they were built. The last test
 * uses real files to check ListVolumes and feeds its result to VolumeBytes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <random>

#include "TempDir.h"
#include "run/VolumeOrder.h"

using namespace zarvo;

namespace {

TEST(VolumeOrder, NaturalOrderComparesDigitRunsAsNumbers)
{
    EXPECT_TRUE(NaturalLess("demo.part2.rar", "demo.part10.rar"));
    EXPECT_FALSE(NaturalLess("demo.part10.rar", "demo.part2.rar"));
    // The letters decide before the digits are reached: r comes before s, though 99 is more than
    // 00.
    EXPECT_TRUE(NaturalLess("demo.r99", "demo.s00"));
    EXPECT_TRUE(NaturalLess("demo.r09", "demo.r10"));
    EXPECT_TRUE(NaturalLess("demo.c", "demo.c00"));
    // A sort needs a strict order, so a name must not be less than itself.
    EXPECT_FALSE(NaturalLess("same", "same"));
    // Equal as numbers, yet a strict order.
    EXPECT_NE(NaturalLess("a01", "a1"), NaturalLess("a1", "a01"));
}

struct OrderCase {
    // Need not be among the listed names: the part sets pass demo.rar, which they do not hold, and
    // natural order alone decides.
    std::string first;
    std::vector<std::string> listed;
    std::vector<std::string> ordered;
};

class VolumeOrderTest : public testing::TestWithParam<OrderCase> {};

TEST_P(VolumeOrderTest, ArchiveFileFirstThenNaturalOrder)
{
    EXPECT_EQ(SortVolumes(GetParam().listed, GetParam().first), GetParam().ordered);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, VolumeOrderTest,
    testing::Values(
        OrderCase{"demo.rar",
                  {"demo.part10.rar", "demo.part2.rar", "demo.part1.rar", "demo.part11.rar", "demo.part9.rar"},
                  {"demo.part1.rar", "demo.part2.rar", "demo.part9.rar", "demo.part10.rar", "demo.part11.rar"}},
        OrderCase{"demo.rar",
                  {"demo.s00", "demo.r00", "demo.r99", "demo.rar", "demo.r01"},
                  {"demo.rar", "demo.r00", "demo.r01", "demo.r99", "demo.s00"}},
        OrderCase{"demo.rar",
                  {"demo.part100.rar", "demo.part099.rar", "demo.part001.rar"},
                  {"demo.part001.rar", "demo.part099.rar", "demo.part100.rar"}},
        OrderCase{"demo.ace", {"demo.c01", "demo.ace", "demo.c00"}, {"demo.ace", "demo.c00", "demo.c01"}}));

// The names each archiver gives volume k of a set, in the order it writes them.
std::vector<std::string> aceSet(int count)
{
    std::vector<std::string> names{"demo.ace"};
    char ext[8];
    // demo.ace is already one of count, so count 102 runs n from 0 to 100 and ends with demo.100.
    for (int n = 0; n + 1 < count; ++n) {
        std::snprintf(ext, sizeof ext, n < 100 ? ".c%02d" : ".%03d", n);
        names.push_back(std::string("demo") + ext);
    }
    return names;
}

// rar pads the part number to the width of the last one.
std::vector<std::string> rarSet(int count)
{
    // A count of 9 gives part1, 10 gives part01 and 139 gives part001.
    const int width = static_cast<int>(std::to_string(count).size());
    std::vector<std::string> names;
    char part[16];
    for (int k = 1; k <= count; ++k) {
        std::snprintf(part, sizeof part, "%0*d", width, k);
        names.push_back(std::string("demo.part") + part + ".rar");
    }
    return names;
}

TEST(VolumeOrder, EverySetInTheOrderItsArchiverWroteIt)
{
    // The fixed seed repeats the same shuffles on every run, so a failure can be reproduced.
    std::mt19937 shuffle(7);
    const auto check = [&](const std::vector<std::string>& written, const std::string& archive) {
        SCOPED_TRACE(archive + ", " + std::to_string(written.size()) + " volumes");
        auto listed = written;
        std::shuffle(listed.begin(), listed.end(), shuffle);
        // By character code demo.100 would come before demo.c00, yet it must follow demo.c99 here.
        EXPECT_EQ(SortVolumes(listed, archive), written);
    };
    // ace: demo.c99 is volume 101, demo.100 volume 102; 1001 is all ace can name.
    for (int count : {1, 2, 100, 101, 102, 103, 139, 500, 999, 1001})
        check(aceSet(count), "demo.ace");
    // The counts lie on both sides of each change in width, such as 99 and 100.
    for (int count : {2, 9, 10, 99, 100, 139, 999, 1000, 1322})
        check(rarSet(count), "demo.rar");
}

TEST(VolumeOrder, ListsFilesButNotFoldersNorTheRecordOfTheSet)
{
    TempDir dir;
    dir.file("w/demo.part2.rar", "2");
    dir.file("w/demo.part1.rar", "1");
    dir.folder("w/inner");
    dir.file("w/.zarvo32-release", "zarvo32 release record 1\n");
    // Only the record's own name is left out.
    dir.file("w/.zarvo32-release.old", "o");
    EXPECT_EQ(ListVolumes(dir.path() / "w", "demo.rar"),
              (std::vector<std::string>{".zarvo32-release.old", "demo.part1.rar", "demo.part2.rar"}));
    // One byte from each of the three listed files; the record's bytes would raise the sum.
    EXPECT_EQ(VolumeBytes(dir.path() / "w", *ListVolumes(dir.path() / "w", "demo.rar")), 3u);
    // A missing folder gives no list, which differs from an empty one.
    EXPECT_EQ(ListVolumes(dir.path() / "missing", "demo.rar"), std::nullopt);
}

} // namespace
