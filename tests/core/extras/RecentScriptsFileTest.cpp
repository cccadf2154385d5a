#include <gtest/gtest.h>

#include <sys/stat.h>

#include "ExtrasFixture.h"
#include "extras/RecentScriptsFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

ino_t inodeOf(const fs::path& p)
{
    struct stat st {};
    return ::lstat(p.c_str(), &st) == 0 ? st.st_ino : 0;
}

// Beside the settings file, which it leaves alone; each line an entry.
TEST(RecentScriptsFile, ReadsBackWhatWasWrittenBesideTheSettingsFile)
{
    ExtrasFixture f;
    const fs::path settings = f.dir.file("program/Zarvo32.ini", "Vers=1\r\n");
    WriteRecentScripts(f.places, {"/home/me/b.rip", "/home/me/a.rip"});
    EXPECT_EQ(f.places.recentScriptsFile().parent_path(), settings.parent_path());
    EXPECT_EQ(ExtrasFixture::bytesOf(f.places.recentScriptsFile()), "/home/me/b.rip\r\n/home/me/a.rip\r\n");
    EXPECT_EQ(ReadRecentScripts(f.places), (RecentScripts{"/home/me/b.rip", "/home/me/a.rip"}));
    EXPECT_EQ(ExtrasFixture::bytesOf(settings), "Vers=1\r\n");
}

// A new file renamed over the old: a reader of the old one keeps it
// whole, and a link at the name is replaced, never written through.
TEST(RecentScriptsFile, IsReplacedByANewFileAndALinkIsNotFollowed)
{
    ExtrasFixture f;
    WriteRecentScripts(f.places, {"/a.rip"});
    const ino_t before = inodeOf(f.places.recentScriptsFile());
    WriteRecentScripts(f.places, {"/b.rip", "/a.rip"});
    EXPECT_NE(inodeOf(f.places.recentScriptsFile()), before);

    const fs::path target = f.dir.file("user/other.txt", "keep\n");
    fs::remove(f.places.recentScriptsFile());
    fs::create_symlink(target, f.places.recentScriptsFile());
    WriteRecentScripts(f.places, {"/c.rip"});
    EXPECT_FALSE(fs::is_symlink(f.places.recentScriptsFile()));
    EXPECT_EQ(ExtrasFixture::bytesOf(target), "keep\n");
    EXPECT_EQ(ReadRecentScripts(f.places), (RecentScripts{"/c.rip"}));
}

TEST(RecentScriptsFile, AMissingOrHugeFileOrAFolderIsAnEmptyList)
{
    ExtrasFixture f;
    EXPECT_TRUE(ReadRecentScripts(f.places).empty());
    f.dir.file("program/recent.txt", "/a.rip\n" + std::string(kRecentScriptsFileMax, 'x') + "\n");
    EXPECT_TRUE(ReadRecentScripts(f.places).empty());
    fs::remove(f.places.recentScriptsFile());
    fs::create_directory(f.places.recentScriptsFile());
    EXPECT_TRUE(ReadRecentScripts(f.places).empty());
}

} // namespace
