// What a -x@ list leaves out, path by path: folder forms, plain paths, the
// line ends and separators the list may hold, and names compared byte for byte.

#include "ExclusionList.h"

#include <gtest/gtest.h>

namespace {

const std::string kSource = "/src/game";

struct ExclusionCase {
    const char* list;
    const char* path;
    bool excluded;
};

TEST(ExclusionList, LeavesOutTheNamedPathsAndWhatIsBelowThem)
{
    const char* mixed = "/src/game/skip/*.*\r\n"
                        "docs\\manual/*\r"
                        "/src/game/keep/drop.txt\n"
                        "/src/game/Case/*.*\r\n"
                        "sub/../other\r\n"
                        "\r\n\r\n";
    const ExclusionCase cases[] = {
        {mixed, "/src/game/skip", true},
        {mixed, "/src/game/skip/inner/x.bin", true},
        {mixed, "/src/game/skipper", false},
        {mixed, "/src/game/skip.txt", false},
        {mixed, "/src/game/docs/manual/a.txt", true},
        {mixed, "/src/game/docs", false},
        {mixed, "/src/game/keep/drop.txt", true},
        {mixed, "/src/game/keep/drop.txt.bak", false},
        {mixed, "/src/game/keep/drop.txt/inner", true}, // a plain path naming a folder
        {mixed, "/src/game/keep/stay.txt", false},
        {mixed, "/src/game/keep", false},
        {mixed, "/src/game/case/x", false},
        {mixed, "/src/game/Case/x", true},
        {mixed, "/src/game/other/y", true},
        {mixed, "/src/game", false},
        {mixed, "/", false},
        {"*.*", "/src/game/any/file", true}, // the source itself
        {"*.*", "/src/game", true},
        {"*.*", "/src/gamex", false},
        {"*.*", "/src", false},
        {"/*.*", "/elsewhere/x", true},
        {"/", "/", true},
        {"../*.*", "/src/game/x", true},
        {"../*.*", "/srcx", false},
        {"", "/src/game/x", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " | " + c.path);
        EXPECT_EQ(ace::ExclusionList::parse(c.list, kSource).excludes(c.path), c.excluded);
    }
}

} // namespace
