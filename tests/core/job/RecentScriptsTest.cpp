/*
 * Checks the list of recently used scripts, a plain list of absolute paths with the newest first.
 * The functions under test take a list or lines and return a new result, so the tests compare
 * values and touch no file. RecentScriptEntry makes a path fit for the list, WithRecentScript and
 * WithoutRecentScript change the list, and ParseRecentScripts rebuilds it from lines.
 */
#include <gtest/gtest.h>

#include "job/RecentScripts.h"

using namespace zarvo;

namespace {

// Both ends count: numbered(1, 8) gives eight entries, /s/1.rip to /s/8.rip, and a from greater
// than to gives an empty list.
RecentScripts numbered(int from, int to)
{
    RecentScripts out;
    for (int i = from; i <= to; ++i)
        out.push_back("/s/" + std::to_string(i) + ".rip");
    return out;
}

struct AddCase {
    const char* name;
    RecentScripts list;
    std::string entry;
    RecentScripts expected;
};

TEST(RecentScripts, AddingMovesTheEntryToTheTopAndKeepsEight)
{
    const AddCase cases[] = {
        {"into an empty list", {}, "/a.rip", {"/a.rip"}},
        {"a new one on top", {"/a.rip", "/b.rip"}, "/c.rip", {"/c.rip", "/a.rip", "/b.rip"}},
        {"a repeat moves up", {"/a.rip", "/b.rip", "/c.rip"}, "/c.rip", {"/c.rip", "/a.rip", "/b.rip"}},
        {"the newest again", {"/a.rip", "/b.rip"}, "/a.rip", {"/a.rip", "/b.rip"}},
        {"the ninth pushes out the oldest", numbered(1, 8), "/s/0.rip", numbered(0, 7)},
        {"a repeat in a full list keeps all",
         numbered(1, 8),
         "/s/8.rip",
         {"/s/8.rip", "/s/1.rip", "/s/2.rip", "/s/3.rip", "/s/4.rip", "/s/5.rip", "/s/6.rip", "/s/7.rip"}},
        {"no entry changes nothing", {"/a.rip"}, "", {"/a.rip"}},
        {"a relative path is no entry", {"/a.rip"}, "b.rip", {"/a.rip"}},
        {"a line break is no entry", {"/a.rip"}, "/b\n.rip", {"/a.rip"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithRecentScript(c.list, c.entry), c.expected) << c.name;
}

TEST(RecentScripts, DroppingTakesOnlyThatEntry)
{
    EXPECT_EQ(WithoutRecentScript({"/a.rip", "/b.rip", "/c.rip"}, "/b.rip"), (RecentScripts{"/a.rip", "/c.rip"}));
    // Dropping an entry the list does not hold leaves it as it was.
    EXPECT_EQ(WithoutRecentScript({"/a.rip"}, "/z.rip"), (RecentScripts{"/a.rip"}));
}

// The path as opened, made absolute from the start folder (not resolved:
// two names of one file are two entries).
TEST(RecentScripts, EntryIsThePathMadeAbsoluteFromTheStartFolder)
{
    // Without a start folder a relative path has nothing to stand on and gives an empty text,
    // which WithRecentScript takes as no entry.
    const struct {
        std::string path;
        std::filesystem::path startFolder;
        std::string expected;
    } cases[] = {
        {"/home/me/job.rip", "/elsewhere", "/home/me/job.rip"},
        {"job.rip", "/home/me", "/home/me/job.rip"},
        {"sub/../job.rip", "/home/me", "/home/me/sub/../job.rip"},
        {"job.rip", "", ""},
        {"", "/home/me", ""},
        {"/" + std::string(kRecentScriptLineMax, 'x'), "", ""},
    };
    // The message is cut to 20 characters, since one path is longer than kRecentScriptLineMax.
    for (const auto& c : cases)
        EXPECT_EQ(RecentScriptEntry(c.path, c.startFolder), c.expected) << c.path.substr(0, 20);
}

TEST(RecentScripts, ParsingTakesTheFirstEightEntriesOnce)
{
    // The leading slash brings the line to kRecentScriptLineMax + 1 characters. It is absolute and
    // has no line break, so its length is what gets it skipped.
    const std::string overlong = "/" + std::string(kRecentScriptLineMax, 'x');
    const struct {
        const char* name;
        std::vector<std::string> lines;
        RecentScripts expected;
    } cases[] = {
        {"as written", {"/a.rip", "/b.rip"}, {"/a.rip", "/b.rip"}},
        {"blank, relative and overlong lines are skipped", {"", "b.rip", overlong, "/c.rip"}, {"/c.rip"}},
        {"a repeat is read once", {"/a.rip", "/b.rip", "/a.rip"}, {"/a.rip", "/b.rip"}},
        {"only eight", numbered(1, 12), numbered(1, 8)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseRecentScripts(c.lines), c.expected) << c.name;
}

} // namespace
