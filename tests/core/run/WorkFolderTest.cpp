/*
 * Checks how a run gets its own numbered folder on a drive: CreateWorkFolder takes the first free
 * name from WorkFolderCandidate and makes it private, and ReleaseWorkFolder later opens it to the
 * mode the umask allows. Failure comes back as an empty path with an error text.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include "TempDir.h"
#include "run/WorkFolder.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

TEST(WorkFolder, CandidatesHaveAtLeastThreeDigits)
{
    EXPECT_EQ(WorkFolderCandidate("/media/d", 1), fs::path("/media/d/Zarvo001"));
    EXPECT_EQ(WorkFolderCandidate("/", 999), fs::path("/Zarvo999"));
    EXPECT_EQ(WorkFolderCandidate("/home/u/", 1000), fs::path("/home/u/Zarvo1000"));
}

TEST(WorkFolder, TakesTheFirstNameNeitherFolderNorFileHolds)
{
    TempDir dir;
    const std::string drive = dir.path().string();
    auto first = CreateWorkFolder(drive);
    EXPECT_EQ(first.path, dir.path() / "Zarvo001");
    EXPECT_TRUE(fs::is_directory(first.path));

    dir.file("Zarvo002", "a plain file");
    // The link points at nothing, so a test that follows links would call the name free; it is
    // taken all the same.
    fs::create_symlink(dir.path() / "nowhere", dir.path() / "Zarvo003");
    auto next = CreateWorkFolder(drive);
    EXPECT_EQ(next.path, dir.path() / "Zarvo004");
    EXPECT_TRUE(fs::is_directory(next.path));
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "Zarvo002"));
}

// Private while the run goes on, whatever the umask; a release takes the
// umask's mode.
TEST(WorkFolder, IsTheUsersOnlyUntilItIsARelease)
{
    for (const mode_t mask : {0000, 0022, 0077}) {
        SCOPED_TRACE(mask);
        // The umask belongs to the whole process, so the old one is put back at the end of the
        // round.
        const mode_t before = ::umask(mask);
        TempDir dir;
        const auto work = CreateWorkFolder(dir.path().string());
        ASSERT_FALSE(work.path.empty()) << work.error;
        struct stat st {};
        ASSERT_EQ(::stat(work.path.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0700u);
        ReleaseWorkFolder(work.path);
        ASSERT_EQ(::stat(work.path.c_str(), &st), 0);
        // For mask 0022 this is 0777 less 0022, which is 0755.
        EXPECT_EQ(st.st_mode & 07777, 0777u & ~mask);
        ::umask(before);
    }
}

TEST(WorkFolder, FolderThatCannotBeCreatedIsReported)
{
    TempDir dir;
    const auto drive = dir.file("plain") / "drive";
    const auto r = CreateWorkFolder(drive.string());
    EXPECT_TRUE(r.path.empty());
    EXPECT_FALSE(r.error.empty());
    EXPECT_FALSE(CreateWorkFolder("").error.empty());
}

} // namespace
