/*
 * Checks the texts that tell the user which zips a run will replace, and the search that finds
 * them. The list gives up to five names and counts the rest, while the line gives just the first
 * and last name with the folder.
 */
#include "run/ReplacedZips.h"

#include <gtest/gtest.h>

#include "TempDir.h"

using namespace zarvo;

namespace {

// Pads to two digits: 9 gives demo09.zip and 10 gives demo10.zip.
std::vector<std::string> zipsNumbered(int count)
{
    std::vector<std::string> zips;
    for (int k = 1; k <= count; ++k)
        zips.push_back((k < 10 ? "demo0" : "demo") + std::to_string(k) + ".zip");
    return zips;
}

struct Case {
    int zips;
    std::string list;
    std::string line;
};

// The counts sit on the edges: 1 for the singular, 5 as the last full list, 6 as the first with a
// rest.
const Case kCases[] = {
    {0, "", ""},
    {1, "demo01.zip", "replaces 1 zip in /home/me/zips: demo01.zip"},
    {5, "demo01.zip, demo02.zip, demo03.zip, demo04.zip, demo05.zip",
     "replaces 5 zips in /home/me/zips: demo01.zip ... demo05.zip"},
    {6, "demo01.zip, demo02.zip, demo03.zip, demo04.zip, demo05.zip and 1 more (6 in all)",
     "replaces 6 zips in /home/me/zips: demo01.zip ... demo06.zip"},
    {12, "demo01.zip, demo02.zip, demo03.zip, demo04.zip, demo05.zip and 7 more (12 in all)",
     "replaces 12 zips in /home/me/zips: demo01.zip ... demo12.zip"},
};

} // namespace

TEST(ReplacedZips, ListsFiveNamesAndCountsTheRest)
{
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.zips);
        const auto zips = zipsNumbered(c.zips);
        EXPECT_EQ(ReplacedZipsList(zips), c.list);
        EXPECT_EQ(ReplacedZipsLine("/home/me/zips", zips), c.line);
        EXPECT_EQ(OverwriteQuestionText("Overwrite?", zips), c.zips == 0 ? "Overwrite?" : "Overwrite?\n\n" + c.list);
    }
}

// Other files beginning with the name ask the question but are not zips
// of the set.
TEST(ReplacedZips, TakesOnlyTheZipsOfTheSet)
{
    TempDir dir;
    for (const char* name : {"demo02.zip", "demo.txt", "demo01.zip", "demonstration.zip", "other01.zip"})
        dir.file(std::string("zips/") + name, "x");
    // The result is sorted by name, whatever order the folder lists its files in.
    EXPECT_EQ(ZipsOfSetInFolder(dir.path() / "zips", "demo"), (std::vector<std::string>{"demo01.zip", "demo02.zip"}));
}
