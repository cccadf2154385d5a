#include "platform/DurableFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempDir.h"
#include "ZipContents.h"
#include "platform/TextFile.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

// The replaced file keeps its mode; a link stays a link and its target,
// wherever it lives, is what changes; a new file gets the umask's mode.
TEST(DurableFile, AReplacedFileKeepsItsModeAndALinkItsTarget)
{
    TempDir dir;
    const auto job = dir.file("job.rip", "old");
    ::chmod(job.c_str(), 0640);
    ASSERT_EQ(ReplaceFileSafely(job, "new"), 0);
    EXPECT_EQ(readBytes(job), "new");
    EXPECT_EQ(FileMode(job), 0640u);

    const auto target = dir.file("scripts/real.rip", "old");
    ::chmod(target.c_str(), 0604);
    fs::create_symlink("scripts/real.rip", dir.path() / "link.rip");
    fs::create_symlink(dir.path() / "link.rip", dir.path() / "link2.rip");
    ASSERT_EQ(ReplaceFileSafely(dir.path() / "link2.rip", "through the links"), 0);
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link.rip"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "link2.rip"));
    EXPECT_EQ(readBytes(target), "through the links");
    EXPECT_EQ(FileMode(target), 0604u);

    fs::create_symlink("gone.rip", dir.path() / "dangling.rip");
    const mode_t mask = ::umask(026);
    EXPECT_EQ(ReplaceFileSafely(dir.path() / "dangling.rip", "made"), 0);
    EXPECT_EQ(ReplaceFileSafely(dir.path() / "fresh.rip", "made"), 0);
    ::umask(mask);
    EXPECT_EQ(readBytes(dir.path() / "gone.rip"), "made");
    EXPECT_EQ(FileMode(dir.path() / "fresh.rip"), 0640u);

    // Only these files: no temporary file stays beside them.
    EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"dangling.rip", "fresh.rip", "gone.rip", "job.rip",
                                                                 "link.rip", "link2.rip", "scripts"}));
    EXPECT_EQ(FileNamesIn(dir.path() / "scripts"), std::vector<std::string>{"real.rip"});
}

TEST(DurableFile, WhatIsNotARegularFileIsNotReplaced)
{
    TempDir dir;
    const auto folder = dir.folder("job.rip");
    EXPECT_EQ(ReplaceFileSafely(folder, "x"), EISDIR);
    EXPECT_EQ(ReplaceFileSafely("/dev/null", "x"), EINVAL);
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
    fs::create_symlink("loop.rip", dir.path() / "loop.rip");
    EXPECT_EQ(ReplaceFileSafely(dir.path() / "loop.rip", "x"), ELOOP);
    EXPECT_EQ(ReplaceFileSafely(dir.path() / "no/job.rip", "x"), ENOENT);
    EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"job.rip", "loop.rip"}));
}

// In a folder others write to, a link planted under the file's name must
// not send the bytes elsewhere: the link itself is replaced.
TEST(DurableFile, AFolderEntryIsReplacedWithoutFollowingALink)
{
    TempDir dir;
    const auto target = dir.file("elsewhere/theirs.txt", "their file");
    fs::create_symlink(target, dir.path() / "demo.sfv");
    const mode_t mask = ::umask(022);
    EXPECT_EQ(ReplaceFolderEntrySafely(dir.path() / "demo.sfv", "checksums"), 0);
    ::umask(mask);
    EXPECT_FALSE(fs::is_symlink(dir.path() / "demo.sfv"));
    EXPECT_EQ(readBytes(dir.path() / "demo.sfv"), "checksums");
    EXPECT_EQ(FileMode(dir.path() / "demo.sfv"), 0644u);
    EXPECT_EQ(readBytes(target), "their file");

    EXPECT_EQ(ReplaceFolderEntrySafely(dir.path() / "demo.sfv", "again"), 0);
    EXPECT_EQ(readBytes(dir.path() / "demo.sfv"), "again");
    EXPECT_EQ(ReplaceFolderEntrySafely(dir.folder("folder.sfv"), "x"), EISDIR);
    EXPECT_EQ(FileNamesIn(dir.path()), (std::vector<std::string>{"demo.sfv", "elsewhere", "folder.sfv"}));
}

} // namespace
} // namespace zarvo
