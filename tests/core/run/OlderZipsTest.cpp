/*
 * Checks how zips left from an earlier, longer set are found and put into words. OlderZipsOfSet
 * picks from a folder the names that belong to the set but were not written by this run;
 * OlderZipsNotice turns that list into one line. OlderZipsNoticeAfterRun does both from a job and
 * its state, working out the written names by itself.
 */
#include "run/OlderZips.h"

#include <gtest/gtest.h>

#include "TempDir.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

struct Case {
    const char* what;
    std::vector<std::string> inFolder;
    std::string setName;
    // Names this run wrote; they are taken out of the result even when they lie in the folder.
    std::vector<std::string> written;
    // Order matters: two-digit names come before three-digit ones, and each width is sorted by
    // number.
    std::vector<std::string> older;
    std::string notice;
};

// Three or more numbers in a row are shortened to "first to last", while one or two are named
// singly. Numbers count as a row only within one width, so demo99 and demo001 stay apart. A name
// belongs to the set only if its case matches and its number is written as the program would write
// it: demo1, demo00 and demo0001 do not.
const Case kCases[] = {
    {"only this run's zips", {"demo01.zip", "demo02.zip"}, "demo", {"demo01.zip", "demo02.zip"}, {}, ""},
    {"a longer set in the same width",
     {"demo01.zip", "demo02.zip", "demo03.zip", "demo04.zip", "demo05.zip", "demo06.zip"},
     "demo",
     {"demo01.zip", "demo02.zip"},
     {"demo03.zip", "demo04.zip", "demo05.zip", "demo06.zip"},
     "Older zips remain in the zip folder: demo03.zip to demo06.zip"},
    {"two in a row are both named, a gap starts a new run",
     {"demo03.zip", "demo04.zip", "demo07.zip", "demo01.zip"},
     "demo",
     {"demo01.zip"},
     {"demo03.zip", "demo04.zip", "demo07.zip"},
     "Older zips remain in the zip folder: demo03.zip, demo04.zip, demo07.zip"},
    // A set of more than 99 has three-digit names: all of it remains beside
    // a shorter two-digit set, and the other way round.
    {"a three-digit set beside a two-digit run",
     {"demo001.zip", "demo002.zip", "demo003.zip", "demo150.zip", "demo01.zip", "demo99.zip"},
     "demo",
     {"demo01.zip"},
     {"demo99.zip", "demo001.zip", "demo002.zip", "demo003.zip", "demo150.zip"},
     "Older zips remain in the zip folder: demo99.zip, demo001.zip to demo003.zip, demo150.zip"},
    {"numbers past 99 of a two-digit run are its own",
     {"demo99.zip", "demo100.zip", "demo101.zip"},
     "demo",
     {"demo99.zip", "demo100.zip"},
     {"demo101.zip"},
     "Older zips remain in the zip folder: demo101.zip"},
    {"the zip of a set of one beside a numbered run",
     {"demo.zip", "demo01.zip"},
     "demo",
     {"demo01.zip"},
     {"demo.zip"},
     "Older zips remain in the zip folder: demo.zip"},
    {"a numbered set beside a set of one",
     {"demo.zip", "demo01.zip", "demo02.zip"},
     "demo",
     {"demo.zip"},
     {"demo01.zip", "demo02.zip"},
     "Older zips remain in the zip folder: demo01.zip, demo02.zip"},
    // Another name, another date, another kind of file: not the set.
    {"other sets and other files",
     {"demo0959801.zip", "demo1.zip", "demo0001.zip", "demo00.zip", "demox1.zip", "demo03.rar", "demo03.zip.tmp",
      "other03.zip", "Demo03.zip", "dem03.zip", "demo01.zip"},
     "demo",
     {"demo01.zip"},
     {},
     ""},
    {"a dated set keeps to its date",
     {"demo0959801.zip", "demo0959802.zip", "demo0959803.zip", "demo0959601.zip", "demo03.zip"},
     "demo09598",
     {"demo0959801.zip"},
     {"demo0959802.zip", "demo0959803.zip"},
     "Older zips remain in the zip folder: demo0959802.zip, demo0959803.zip"},
};

TEST(OlderZips, TheZipsOfTheSetThisRunDidNotWrite)
{
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.what);
        // A new folder for each case, so that no case sees the zips of another.
        TempDir dir;
        for (const auto& name : c.inFolder)
            dir.file("zips/" + name, "zip");
        const auto older = OlderZipsOfSet(dir.path() / "zips", c.setName, c.written);
        EXPECT_EQ(older, c.older);
        EXPECT_EQ(OlderZipsNotice(c.setName, older), c.notice);
    }
}

TEST(OlderZips, AFolderOfTheSetsNameIsNoZipAndAMissingFolderHasNone)
{
    TempDir dir;
    // A folder with a fitting name and a real zip lie side by side; just the zip may be reported.
    dir.folder("zips/demo05.zip");
    dir.file("zips/demo06.zip", "zip");
    EXPECT_EQ(OlderZipsOfSet(dir.path() / "zips", "demo", {"demo01.zip"}), std::vector<std::string>{"demo06.zip"});
    EXPECT_TRUE(OlderZipsOfSet(dir.path() / "gone", "demo", {}).empty());
}

// The names this run wrote follow from its zip count and numbering.
TEST(OlderZips, AfterARunOfThreeOfAnEarlierSetOfTwelve)
{
    TempDir dir;
    // Pads to two digits, giving demo01.zip to demo12.zip.
    for (int k = 1; k <= 12; ++k)
        dir.file("zips/demo" + std::string(k < 10 ? "0" : "") + std::to_string(k) + ".zip", "zip");
    PackagingJob job;
    job.setZipFolder((dir.path() / "zips").string());
    job.setArchiveName("demo");
    job.setVolumeSize(3);
    JobState state;
    // Three zips in two-digit numbering means demo01 to demo03 were written, which leaves 04 to
    // 12.
    state.run.zipCount = 3;
    EXPECT_EQ(OlderZipsNoticeAfterRun(job, state, ""), "Older zips remain in the zip folder: demo04.zip to demo12.zip");

    state.run.zipCount = 12;
    EXPECT_EQ(OlderZipsNoticeAfterRun(job, state, ""), "");
    // The same count in three digits means demo001 to demo012 were written. None of the two-digit
    // names is among them, so all twelve are now older zips.
    state.run.threeDigitNumbers = true;
    EXPECT_EQ(OlderZipsNoticeAfterRun(job, state, ""), "Older zips remain in the zip folder: demo01.zip to demo12.zip");
    EXPECT_EQ(OlderZipsNoticeAfterRun(job, state, "09598"), "") << "another date, another set";
}

} // namespace
