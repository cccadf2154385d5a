/*
 * Builds small trees in a temporary folder, measures them with MeasureTree and checks the bytes,
 * files, folders, unreadable folders and left-out links it reports. Together the tests fix how the
 * walk treats links: it goes through them, counts a target again for another path, and stops at a
 * folder that is already on the current path. A root that cannot be measured gives an empty
 * result, so the tests assert that there is one before they read its fields. Real symbolic links
 * and permissions are used, so the file system has to support both.
 */
#include "analysis/SourceTreeSize.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "WithoutReadOverride.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

TEST(MeasureTree, CountsFilesInAllFolders)
{
    // The root is one of the counted folders: src, sub, deeper and empty make 4. The empty file
    // adds to the file count but not to the bytes, so 5 + 1000 + 0 = 1005.
    TempDir dir;
    dir.file("src/a.txt", "12345");
    dir.file("src/sub/b.bin", std::string(1000, 'x'));
    dir.file("src/sub/deeper/c", "");
    dir.folder("src/empty");
    const auto totals = MeasureTree((dir.path() / "src").string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->bytes, 1005u);
    EXPECT_EQ(totals->files, 3u);
    EXPECT_EQ(totals->folders, 4u);
    EXPECT_EQ(totals->unreadable, 0u);
}

TEST(MeasureTree, RootThatIsNoFolderGivesNothing)
{
    TempDir dir;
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
    // Each kind of link is made with an absolute and with a relative target. A relative one is
    // resolved from the folder that holds the link, so "../outside/big" starts at src.
    fs::create_symlink(dir.path() / "outside/big", dir.path() / "src/link-to-file");
    fs::create_symlink("../outside/big", dir.path() / "src/second-link-to-file");
    fs::create_directory_symlink(dir.path() / "outside", dir.path() / "src/link-to-folder");
    fs::create_directory_symlink("../outside", dir.path() / "src/second-link-to-folder");
    fs::create_symlink(dir.path() / "nothing", dir.path() / "src/dangling");
    // These two point at each other, so neither ever resolves to a file; they are expected among
    // the links to nothing, not among the unreadable entries.
    fs::create_symlink("ping", dir.path() / "src/pong");
    fs::create_symlink("pong", dir.path() / "src/ping");
    const auto totals = MeasureTree((dir.path() / "src").string());
    ASSERT_TRUE(totals);
    // a gives 3, the two file links 5000 each, and the two folder links 5000 + 7 each. By files
    // that is 1 + 2 + 2 * 2 = 7, and by folders src plus the two linked ones.
    EXPECT_EQ(totals->bytes, 3u + 2 * 5000u + 2 * 5007u);
    EXPECT_EQ(totals->files, 7u);
    EXPECT_EQ(totals->folders, 3u);
    EXPECT_EQ(totals->unreadable, 0u);
    const std::string src = (dir.path() / "src").string();
    // Whole vectors are compared, so the order counts as well: the names are expected sorted,
    // although a directory listing has no fixed order.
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
    // Of the four links, to-root leads straight back to the root and self to its own folder, while
    // up and back both lead to top, which lies above the root and so is not yet on the path.
    fs::create_directory_symlink(dir.path() / "top/src", dir.path() / "top/src/to-root");
    fs::create_directory_symlink("..", dir.path() / "top/src/up");
    fs::create_directory_symlink(".", dir.path() / "top/src/sub/self");
    fs::create_directory_symlink("../..", dir.path() / "top/src/sub/back");
    const auto totals = MeasureTree((dir.path() / "top/src").string());
    ASSERT_TRUE(totals);
    // src, sub, up (= top) and up/other; sub/back is top again on another
    // path, so back/other counts once more.
    EXPECT_EQ(totals->files, 4u);
    EXPECT_EQ(totals->bytes, 3u + 2u + 11u + 11u);
    // The six are src, sub, up, up/other, sub/back and sub/back/other. The entries that close a
    // loop are not counted as folders.
    EXPECT_EQ(totals->folders, 6u);
    // Each entry that closes a loop, by the path the walk reached it on.
    const std::string src = (dir.path() / "top/src").string();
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
    // The root is given with a slash at its end, yet the expected names have a single slash after
    // src.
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
    // This link leads to the folder that the root link stands for. The loop has to be noticed by
    // the folder itself, as the paths chosen and real differ; otherwise a would count more than
    // once.
    fs::create_directory_symlink(dir.path() / "real", dir.path() / "real/again");
    const auto totals = MeasureTree((dir.path() / "chosen").string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->bytes, 4u);
    EXPECT_EQ(totals->files, 1u);
}

TEST(MeasureTree, NamesThatAreNoValidUtf8)
{
    TempDir dir;
    // The bytes ff and fe occur nowhere in UTF-8, c3 lacks its second byte here, and the 80 below
    // has no lead byte. Converting such names strictly would fail and lose the files.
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
    // With 300 nested folders and one file at the very bottom, the two bytes show up only if the
    // walk gets through every level.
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
    // Permissions are taken away last, since the files could not be created in a folder without
    // them.
    fs::permissions(dir.path() / "src/locked", fs::perms::none);
    fs::permissions(dir.path() / "elsewhere", fs::perms::none);

    WithoutReadOverride asAUser;
    // Root may read folders whatever their mode says, in which case nothing would be unreadable
    // and the counts below would be wrong.
    ASSERT_TRUE(asAUser.active());
    const auto totals = MeasureTree((dir.path() / "src").string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->bytes, 6u);
    EXPECT_EQ(totals->files, 2u);
    // One is the real folder src/locked, the other is reached through a link. Neither makes the
    // whole measurement fail; a and b still give 4 + 2 bytes.
    EXPECT_EQ(totals->unreadable, 2u);
}

} // namespace
} // namespace zarvo
