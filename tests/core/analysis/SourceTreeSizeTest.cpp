#include "analysis/SourceTreeSize.h"

#include <filesystem>

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "TempDir.h"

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

TEST(MeasureTree, LinksAreNotFollowedSoALoopEnds)
{
    TempDir dir;
    dir.file("src/a", "123");
    dir.file("outside/big", std::string(5000, 'x'));
    fs::create_directory_symlink(dir.path() / "src", dir.path() / "src/loop");
    fs::create_directory_symlink("..", dir.path() / "src/up");
    fs::create_symlink(dir.path() / "outside/big", dir.path() / "src/link-to-file");
    fs::create_symlink(dir.path() / "nothing", dir.path() / "src/dangling");
    const auto totals = MeasureTree((dir.path() / "src").string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->bytes, 3u);
    EXPECT_EQ(totals->files, 1u);
}

TEST(MeasureTree, NamesThatAreNoValidUtf8)
{
    TempDir dir;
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
    for (int i = 0; i < 300; ++i)
        relative += "/d";
    dir.file(relative + "/leaf", "xy");
    const auto totals = MeasureTree(p.string());
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->files, 1u);
    EXPECT_EQ(totals->bytes, 2u);
}

// Runs the measurement in a child process that may not read what its
// permission bits forbid: as root the child drops to an ordinary user
// (permission bits do not stop root).
std::optional<TreeTotals> measureWithoutPrivileges(const fs::path& root, bool& dropped)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::nullopt;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        const auto totals = MeasureTree(root.string());
        if (!totals)
            _exit(3);
        const ssize_t w = write(fds[1], &*totals, sizeof *totals);
        _exit(w == static_cast<ssize_t>(sizeof *totals) ? 0 : 4);
    }
    close(fds[1]);
    TreeTotals totals;
    const ssize_t got = read(fds[0], &totals, sizeof totals);
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    dropped = !(WIFEXITED(status) && WEXITSTATUS(status) == 2);
    if (got != static_cast<ssize_t>(sizeof totals))
        return std::nullopt;
    return totals;
}

TEST(MeasureTree, UnreadableFolderIsSkippedAndTheRestCounted)
{
    TempDir dir;
    dir.file("src/a", "1234");
    dir.file("src/locked/secret", std::string(100, 's'));
    dir.file("src/z/b", "56");
    // The child may have to be another user: let it reach the tree.
    fs::permissions(dir.path(), fs::perms::all, fs::perm_options::add);
    for (const auto& e : fs::recursive_directory_iterator(dir.path()))
        fs::permissions(e.path(), fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    fs::permissions(dir.path() / "src/locked", fs::perms::none, fs::perm_options::replace);

    bool dropped = true;
    const auto totals = measureWithoutPrivileges(dir.path() / "src", dropped);
    if (!dropped)
        GTEST_SKIP() << "running as root without the right to become another user";
    ASSERT_TRUE(totals);
    EXPECT_EQ(totals->bytes, 6u);
    EXPECT_EQ(totals->files, 2u);
    EXPECT_EQ(totals->unreadable, 1u);
}

} // namespace
} // namespace zarvo
