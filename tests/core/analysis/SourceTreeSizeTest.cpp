/*
 * Checks the walk that adds up a source tree and the fingerprint that tells whether the tree has
 * changed. MeasureTree follows links, counts what it reaches on each path, and lists what it
 * leaves out: links that lead nowhere or close a loop, and pseudo file systems. Unreadable folders
 * are counted and skipped. With WalkChoices the same walk also builds a SourceFingerprint, can
 * pass over given paths or folders, and names what changed after a given time. The trees are real
 * ones in a TempDir, since links, rights and times are what matters.
 */
#include "analysis/SourceTreeSize.h"

#include <filesystem>
#include <fstream>
#include <functional>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include "TempDir.h"
#include "WithoutReadOverride.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

TEST(MeasureTree, CountsFilesInAllFolders)
{
    TempDir dir;
    dir.file("src/a.txt", "12345");
    dir.file("src/sub/b.bin", std::string(1000, 'x'));
    dir.file("src/sub/deeper/c", "");
    dir.folder("src/empty");
    const auto totals = MeasureTree((dir.path() / "src").string());
    ASSERT_TRUE(totals);
    // 5 + 1000 + 0 bytes; the empty file still counts as a file. The four folders are src itself,
    // sub, deeper and empty.
    EXPECT_EQ(totals->bytes, 1005u);
    EXPECT_EQ(totals->files, 3u);
    EXPECT_EQ(totals->folders, 4u);
    EXPECT_EQ(totals->unreadable, 0u);
}

TEST(MeasureTree, RootThatIsNoFolderGivesNothing)
{
    TempDir dir;
    // A root that cannot be walked gives no totals at all, so callers can tell it from an empty
    // folder.
    EXPECT_FALSE(MeasureTree((dir.path() / "missing").string()));
    EXPECT_FALSE(MeasureTree(dir.file("f", "x").string()));
    EXPECT_FALSE(MeasureTree(""));
}

// What the archiver packs: every path, through links to files and folders.
TEST(MeasureTree, LinksAreFollowedAndEachPathCounts)
{
    TempDir dir;
    dir.file("src/a", "123");
    dir.file("outside/big", std::string(5000, 'x'));
    dir.file("outside/small", "1234567");
    fs::create_symlink(dir.path() / "outside/big", dir.path() / "src/link-to-file");
    // A relative target is resolved from the folder that holds the link, here src.
    fs::create_symlink("../outside/big", dir.path() / "src/second-link-to-file");
    fs::create_directory_symlink(dir.path() / "outside", dir.path() / "src/link-to-folder");
    fs::create_directory_symlink("../outside", dir.path() / "src/second-link-to-folder");
    fs::create_symlink(dir.path() / "nothing", dir.path() / "src/dangling");
    // These two links point at each other and never reach a file, so they are treated like the
    // dangling one.
    fs::create_symlink("ping", dir.path() / "src/pong");
    fs::create_symlink("pong", dir.path() / "src/ping");
    const auto totals = MeasureTree((dir.path() / "src").string());
    ASSERT_TRUE(totals);
    // a has 3 bytes, the two file links 5000 each, and each folder link shows big and small, 5007
    // together. That makes 1 + 2 + 4 = 7 files; the three folders are src and outside entered
    // twice.
    EXPECT_EQ(totals->bytes, 3u + 2 * 5000u + 2 * 5007u);
    EXPECT_EQ(totals->files, 7u);
    EXPECT_EQ(totals->folders, 3u);
    EXPECT_EQ(totals->unreadable, 0u);
    const std::string src = (dir.path() / "src").string();
    // In path order, although pong was created before ping.
    EXPECT_EQ(totals->leftOutLinks, (std::vector<std::string>{src + "/dangling", src + "/ping", src + "/pong"}))
        << "the links to nothing are left out by name";
}

// A link to a folder above it would go on for ever: a folder already on
// the path is not entered again, but the rest of what the link shows is.
TEST(MeasureTree, ALinkLoopEndsAtTheFolderAlreadyOnThePath)
{
    TempDir dir;
    dir.file("top/src/a", "123");
    dir.file("top/src/sub/f", "45");
    dir.file("top/other/o", std::string(11, 'o'));
    fs::create_directory_symlink(dir.path() / "top/src", dir.path() / "top/src/to-root");
    // Leads to top, the parent of the root, which is not on the path yet and is therefore entered.
    fs::create_directory_symlink("..", dir.path() / "top/src/up");
    fs::create_directory_symlink(".", dir.path() / "top/src/sub/self");
    fs::create_directory_symlink("../..", dir.path() / "top/src/sub/back");
    const auto totals = MeasureTree((dir.path() / "top/src").string());
    ASSERT_TRUE(totals);
    // src, sub, up (= top) and up/other; sub/back is top again on another
    // path, so back/other counts once more.
    EXPECT_EQ(totals->files, 4u);
    EXPECT_EQ(totals->bytes, 3u + 2u + 11u + 11u);
    EXPECT_EQ(totals->folders, 6u);
    // Each entry that closes a loop, by the path the walk reached it on.
    const std::string src = (dir.path() / "top/src").string();
    // sub/self is sub, and the other three are src, reached through back, directly and through up.
    // All were already open on the path that led there.
    EXPECT_EQ(totals->leftOutLinks,
              (std::vector<std::string>{src + "/sub/back/src", src + "/sub/self", src + "/to-root", src + "/up/src"}));
}

// A link to nothing in a linked folder is named by the path through the
// link, as the archiver meets it.
TEST(MeasureTree, LeftOutLinksAreNamedByThePathTheWalkTook)
{
    TempDir dir;
    dir.file("outside/f", "1");
    fs::create_symlink("gone", dir.path() / "outside/dangling");
    fs::create_directory_symlink(dir.path() / "outside", dir.folder("src") / "linked");
    fs::create_symlink("gone", dir.folder("src/sub") / "dangling");
    // The slash at the end of the root must not show up as a double slash in the names below.
    const auto totals = MeasureTree((dir.path() / "src/").string());
    ASSERT_TRUE(totals);
    const std::string src = (dir.path() / "src").string();
    EXPECT_EQ(totals->leftOutLinks, (std::vector<std::string>{src + "/linked/dangling", src + "/sub/dangling"}));
}

TEST(MeasureTree, RootGivenAsALinkIsMeasured)
{
    TempDir dir;
    dir.file("real/a", "1234");
    fs::create_directory_symlink(dir.path() / "real", dir.path() / "chosen");
    // Leads back to the root's own folder under another name. Comparing path texts would miss
    // that, as the root was given as "chosen"; a second pass would count the file twice.
    fs::create_directory_symlink(dir.path() / "real", dir.path() / "real/again");
    const auto totals = MeasureTree((dir.path() / "chosen").string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->bytes, 4u);
    EXPECT_EQ(totals->files, 1u);
}

TEST(MeasureTree, NamesThatAreNoValidUtf8)
{
    TempDir dir;
    // Linux allows bytes other than the slash and zero in a name. These do not form valid UTF-8,
    // so a walk that converted names to text could fail or miss the entries.
    const std::string bad = "bad-\xff\xfe-\xc3(";
    dir.file("src/" + bad + "/file-\x80", "abcd");
    dir.file("src/" + bad + ".txt", "ef");
    const auto totals = MeasureTree((dir.path() / "src").string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->bytes, 6u);
    EXPECT_EQ(totals->files, 2u);
}

TEST(MeasureTree, DeepTreeNeedsNoRecursion)
{
    TempDir dir;
    fs::path p = dir.path() / "src";
    std::string relative = "src";
    // 300 levels add 600 bytes to the path, well under the 4096 that Linux accepts in one call.
    for (int i = 0; i < 300; ++i)
        relative += "/d";
    dir.file(relative + "/leaf", "xy");
    const auto totals = MeasureTree(p.string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->files, 1u);
    EXPECT_EQ(totals->bytes, 2u);
}

TEST(MeasureTree, UnreadableFolderIsSkippedAndTheRestCounted)
{
    TempDir dir;
    dir.file("src/a", "1234");
    dir.file("src/locked/secret", std::string(100, 's'));
    dir.file("src/z/b", "56");
    dir.file("elsewhere/hidden", std::string(50, 'h'));
    fs::create_directory_symlink(dir.path() / "elsewhere", dir.path() / "src/link-to-locked");
    fs::permissions(dir.path() / "src/locked", fs::perms::none);
    fs::permissions(dir.path() / "elsewhere", fs::perms::none);

    // Permission bits mean nothing to a process that may override them, so that right is dropped
    // before the walk, after the tree has been built and locked.
    WithoutReadOverride asAUser;
    ASSERT_TRUE(asAUser.active());
    const auto totals = MeasureTree((dir.path() / "src").string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->bytes, 6u);
    EXPECT_EQ(totals->files, 2u);
    // The locked folder and the one behind the link; the link does not hide that its target cannot
    // be read. The 6 bytes are those of a and z/b.
    EXPECT_EQ(totals->unreadable, 2u);
}

// The kernel's views go on without end (/proc shows every process's view
// of the whole tree): no measurement of one, and below a source a mount of
// one, or a link into one, is left out and listed for the archiver.
TEST(MeasureTree, APseudoFileSystemIsNotMeasuredAndBelowTheRootItIsLeftOut)
{
    EXPECT_FALSE(MeasureTree("/proc"));
    // Itself a link to a folder in /proc, so what counts is where the path ends up.
    EXPECT_FALSE(MeasureTree("/proc/self"));
    TempDir dir;
    dir.file("src/a", "123");
    fs::create_directory_symlink("/proc", dir.path() / "src/processes");
    fs::create_symlink("/proc/self/status", dir.path() / "src/status");
    const auto totals = MeasureTree((dir.path() / "src").string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->files, 1u);
    EXPECT_EQ(totals->bytes, 3u);
    const std::string src = (dir.path() / "src").string();
    // A link to a single file in /proc goes into this list too, not among the links that lead
    // nowhere.
    EXPECT_EQ(totals->leftOutMounts, (std::vector<std::string>{src + "/processes", src + "/status"}));
    EXPECT_TRUE(totals->leftOutLinks.empty());
}

// A procfs mounted below the source, as /proc is below a source of /.
TEST(MeasureTree, AProcMountedBelowTheRootIsLeftOutByItsType)
{
    TempDir dir;
    dir.file("src/a", "123");
    const fs::path mountPoint = dir.folder("src/sys-view");
    // Mounting needs rights that a test run often lacks, hence the skip.
    if (::mount("proc", mountPoint.c_str(), "proc", MS_NOSUID | MS_NODEV | MS_NOEXEC, nullptr) != 0)
        GTEST_SKIP() << "no proc can be mounted here";
    // The result is taken and the mount detached before the first ASSERT, which would otherwise
    // leave the test with /proc still mounted inside the temporary folder.
    const auto totals = MeasureTree((dir.path() / "src").string());
    ::umount2(mountPoint.c_str(), MNT_DETACH);
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->files, 1u);
    EXPECT_EQ(totals->leftOutMounts, std::vector<std::string>{mountPoint.string()});
}

TEST(MeasureTree, TheFirstPathWhoseNameHoldsABackslashIsNoted)
{
    TempDir dir;
    // Has no backslash, so the first look must give an empty name.
    dir.file("src/plain/a", "1");
    const std::string src = (dir.path() / "src").string();
    EXPECT_EQ(MeasureTree(src)->backslashName, "");
    dir.file("src/z\\x", "1");
    dir.file("src/sub/..\\..\\escaped.txt", "1");
    dir.folder("src/f\\g");
    // First in path order, not in order of creation: f\g comes before sub, and sub before z\x.
    // Folders count as well as files.
    EXPECT_EQ(MeasureTree(src)->backslashName, src + "/f\\g");
    fs::remove(dir.path() / "src/f\\g");
    EXPECT_EQ(MeasureTree(src)->backslashName, src + "/sub/..\\..\\escaped.txt");
}

// The fingerprint: the same for an unchanged tree, whichever the order of
// the workers; any change of a path, a size or a modification time shows.
class TreeFingerprint : public testing::Test {
protected:
    TreeFingerprint()
    {
        dir.file("src/a.bin", "aaaa");
        dir.file("src/sub/b.bin", "bbbb");
        dir.file("src/sub/deep/c.bin", "cccc");
        // f0 is empty and f39 has 39 bytes, so the sizes differ. Many files in one folder give
        // several workers something to share.
        for (int i = 0; i < 40; ++i)
            dir.file("src/many/f" + std::to_string(i), std::string(i, 'f'));
    }

    // Sets fingerprint and workers on its own copy of the choices, so whatever the caller put into
    // those two fields is replaced; the rest is kept.
    SourceFingerprint look(unsigned workers = 0, WalkChoices choices = {})
    {
        choices.fingerprint = true;
        choices.workers = workers;
        return MeasureTree(src.string(), choices)->fingerprint;
    }

    TempDir dir;
    // Must stay below dir, whose path its initialiser reads.
    fs::path src = dir.path() / "src";
};

TEST_F(TreeFingerprint, AnUnchangedTreeGivesTheSameFingerprintWithOneWorkerOrMany)
{
    const SourceFingerprint one = look(1);
    EXPECT_EQ(one.entries, 1u + 3u + 43u) << "the root, three folders below it, 43 files";
    EXPECT_TRUE(one.sameTree(look(8)));
    EXPECT_TRUE(one.sameTree(look(0)));
}

TEST_F(TreeFingerprint, EachKindOfChangeShows)
{
    const struct {
        const char* what;
        std::function<void(const fs::path&)> change;
    } cases[] = {
        {"appended", [](const fs::path& s) { std::ofstream(s / "sub/b.bin", std::ios::app) << "x"; }},
        {"truncated", [](const fs::path& s) { fs::resize_file(s / "many/f9", 0); }},
        {"same size, new time",
         [](const fs::path& s) {
             // A single nanosecond with size and content unchanged: times must be compared in
             // full, not rounded to seconds.
             fs::last_write_time(s / "a.bin", fs::last_write_time(s / "a.bin") + std::chrono::nanoseconds(1));
         }},
        {"renamed", [](const fs::path& s) { fs::rename(s / "many/f3", s / "many/g3"); }},
        {"removed", [](const fs::path& s) { fs::remove(s / "sub/deep/c.bin"); }},
        {"an empty folder added", [](const fs::path& s) { fs::create_directory(s / "sub/new"); }},
        {"a folder renamed", [](const fs::path& s) { fs::rename(s / "sub/deep", s / "sub/deeper"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir fresh;
        // A fresh copy for each case, so the changes do not add up. The first look is taken at the
        // copy and not at src, because the copied files have times of their own.
        fs::copy(src, fresh.path() / "src", fs::copy_options::recursive);
        WalkChoices choices{.fingerprint = true};
        const SourceFingerprint before = MeasureTree((fresh.path() / "src").string(), choices)->fingerprint;
        c.change(fresh.path() / "src");
        const SourceFingerprint after = MeasureTree((fresh.path() / "src").string(), choices)->fingerprint;
        EXPECT_FALSE(before.sameTree(after));
    }
}

TEST_F(TreeFingerprint, WhatIsLeftOutDoesNotCount)
{
    struct stat deep {};
    ASSERT_EQ(::stat((src / "sub/deep").c_str(), &deep), 0);
    // Two ways to leave something out: by path, here a file and a whole folder, and by device and
    // inode, which finds sub/deep whatever path leads to it.
    WalkChoices choices{.leftOut = {(src / "a.bin").string(), (src / "many").string()},
                        .leftOutFolders = {{deep.st_dev, deep.st_ino}}};
    const SourceFingerprint before = look(0, choices);
    EXPECT_EQ(before.entries, 1u + 1u + 1u) << "the root, sub and sub/b.bin";
    // These appends touch just the parts left out, so the fingerprint must stay the same.
    std::ofstream(src / "a.bin", std::ios::app) << "x";
    std::ofstream(src / "many/f1", std::ios::app) << "x";
    std::ofstream(src / "sub/deep/c.bin", std::ios::app) << "x";
    EXPECT_TRUE(before.sameTree(look(0, choices)));
}

// What changed after the time given is named: the file, or the folder of a
// file that went.
TEST_F(TreeFingerprint, WhatChangedAfterTheGivenTimeIsNamed)
{
    // Taken after the fixture has written its files and before the changes below, so the first
    // look finds nothing to name.
    WalkChoices choices{.changedAfter = TimeBeforeLaterChanges()};
    EXPECT_EQ(look(1, choices).changedPath(), "");
    std::ofstream(src / "many/f7", std::ios::app) << "x";
    std::ofstream(src / "many/f5", std::ios::app) << "x";
    // f7 was written first, but f5 comes first by path. Naming by path keeps the answer the same
    // however the workers share the walk.
    EXPECT_EQ(look(0, choices).changedPath(), (src / "many/f5").string());
    // A file that is gone has no time left to compare, but removing it changes the time of its
    // folder, which is named instead.
    fs::remove(src / "sub/deep/c.bin");
    const SourceFingerprint after = look(0, choices);
    EXPECT_EQ(after.changedFile, (src / "many/f5").string());
    EXPECT_EQ(after.changedFolder, (src / "sub/deep").string()) << "an append leaves its folder as it was";
}

} // namespace
} // namespace zarvo
