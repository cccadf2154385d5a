/*
 * Checks which file RemoveHalfWrittenVolume deletes after an archiver was stopped. Each case lists
 * the files left in the work folder; the test creates them, makes the call, and compares both the
 * returned names and what is still on disk. The cases differ by archiver, because rar's cut-off
 * volume is told by its size and ace's by its name.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "SourceTree.h"
#include "TempDir.h"
#include "ZipContents.h"
#include "run/HalfWrittenVolume.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

struct StoppedSet {
    const char* what;
    Archiver archiver;
    // 3 goes with full volumes of 1,440,000 bytes, 1 with 500,000, and 0 with a single archive
    // without volumes.
    int volumeSize;
    std::vector<std::pair<std::string, size_t>> files; // as the archiver left them
    const char* archiveFileName;
    std::vector<std::string> removed;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StoppedSet. Failures then show the case's text.
void PrintTo(const StoppedSet& c, std::ostream* os)
{
    *os << c.what;
}

class HalfWrittenVolumeOf : public testing::TestWithParam<StoppedSet> {};

TEST_P(HalfWrittenVolumeOf, GoesWhileTheFinishedOnesStay)
{
    const auto& c = GetParam();
    TempDir dir;
    const fs::path work = dir.folder("Zarvo001");
    std::vector<std::string> all;
    for (const auto& [name, size] : c.files) {
        writeNoiseFile(work / name, size, 1);
        all.push_back(name);
    }
    EXPECT_EQ(RemoveHalfWrittenVolume(c.archiver, c.volumeSize, work, c.archiveFileName), c.removed);
    std::vector<std::string> left;
    // What should be left is worked out from the input, so a file deleted without being reported
    // fails here as well.
    for (const auto& name : all)
        if (std::find(c.removed.begin(), c.removed.end(), name) == c.removed.end())
            left.push_back(name);
    // Sorted for the comparison with the folder listing, since a case may list its files in
    // another order, such as part9 before part1.
    std::sort(left.begin(), left.end());
    EXPECT_EQ(FileNamesIn(work), left);
}

// For rar only the last volume is judged, by number: part10 with 1,000 of 500,000 bytes goes,
// while sorting as text would put the full part9 last. A single rar archive goes whatever its
// size, as no full size is known. For ace a short demo.c00 stays, and only the .partial name goes.
// The tests are named by index because the texts hold blanks and commas, which test names may not.
INSTANTIATE_TEST_SUITE_P(
    Stops, HalfWrittenVolumeOf,
    testing::Values(StoppedSet{"rar cut off in its third volume",
                               Archiver::Rar,
                               3,
                               {{"demo.part1.rar", 1440000}, {"demo.part2.rar", 1440000}, {"demo.part3.rar", 700000}},
                               "demo.rar",
                               {"demo.part3.rar"}},
                    StoppedSet{"rar removed its own cut-off volume",
                               Archiver::Rar,
                               3,
                               {{"demo.part1.rar", 1440000}, {"demo.part2.rar", 1440000}},
                               "demo.rar",
                               {}},
                    StoppedSet{"rar volumes of 500,000 bytes, natural order",
                               Archiver::Rar,
                               1,
                               {{"demo.part9.rar", 500000}, {"demo.part10.rar", 1000}, {"demo.part1.rar", 500000}},
                               "demo.rar",
                               {"demo.part10.rar"}},
                    StoppedSet{
                        "rar writing one archive", Archiver::Rar, 0, {{"demo.rar", 300000}}, "demo.rar", {"demo.rar"}},
                    StoppedSet{"ace killed while writing its second volume",
                               Archiver::Ace,
                               3,
                               {{"demo.ace", 1440000}, {"demo.c00.partial", 20000}},
                               "demo.ace",
                               {"demo.c00.partial"}},
                    StoppedSet{"ace leaves a short last volume that is complete",
                               Archiver::Ace,
                               3,
                               {{"demo.ace", 1440000}, {"demo.c00", 20000}},
                               "demo.ace",
                               {}},
                    StoppedSet{"nothing written", Archiver::Rar, 3, {}, "demo.rar", {}}),
    [](const testing::TestParamInfo<StoppedSet>& info) { return "case" + std::to_string(info.index); });

} // namespace
