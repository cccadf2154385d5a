/*
 * Checks which stopped run's release a new job would collide with, and that left volumes are
 * deleted only on a Yes. The first test looks up a table of jobs in one list of releases; the
 * second asks twice about the same work folder, answered No and then Yes. Both use real folders,
 * because links and deletion have to show on disk.
 */
#include <gtest/gtest.h>

#include "Fakes.h"
#include "TempDir.h"
#include "run/LeftVolumes.h"

using namespace zarvo;
namespace fs = std::filesystem;

// The stopped run whose zips a new run would write over: the same archive
// name into the same zip folder, however the folder is written, and one of
// the zips it named still there.
TEST(LeftVolumes, TheReleaseOfTheJobIsTheOneOfItsNameAndZipFolder)
{
    TempDir dir;
    const fs::path zips = dir.folder("zips");
    dir.folder("other");
    // A second spelling of the zips folder: comparing the path strings alone would miss the match.
    fs::create_symlink(zips, dir.path() / "link");
    const FinishableRelease demo{dir.path() / "Zarvo002", "demo", zips.string(), 3, 1500, 2};
    const FinishableRelease elsewhere{dir.path() / "Zarvo001", "demo", (dir.path() / "other").string(), 1, 500, 1};
    const FinishableRelease game{dir.path() / "Zarvo003", "game", zips.string(), 1, 500, 1};
    // Name and folder fit the "tools" case exactly; only the 0 zips left makes that lookup come
    // back empty.
    const FinishableRelease noZipLeft{dir.path() / "Zarvo004", "tools", zips.string(), 2, 900, 0};
    const struct {
        std::string zipFolder;
        std::string archiveName;
        std::optional<FinishableRelease> found;
    } cases[] = {
        {zips.string(), "demo", demo},
        {zips.string() + "/", "demo", demo},
        {(dir.path() / "link").string(), "demo", demo},
        {(dir.path() / "other/../zips").string(), "demo", demo},
        {(dir.path() / "other").string(), "demo", elsewhere},
        {zips.string(), "game", game},
        {zips.string(), "dem", std::nullopt},
        {zips.string(), "Demo", std::nullopt},
        {zips.string(), "tools", std::nullopt},
        {(dir.path() / "new").string(), "demo", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zipFolder + " " + c.archiveName);
        PackagingJob job;
        job.setZipFolder(c.zipFolder);
        job.setArchiveName(c.archiveName);
        // The release in the other folder is listed first and is also called "demo", so matching
        // by name alone would return Zarvo001 where Zarvo002 is expected.
        EXPECT_EQ(UnfinishedReleaseOfJob(job, {elsewhere, demo, game, noZipLeft}), c.found);
    }
}

// Delete volumes deletes only what the user said Yes to.
TEST(LeftVolumes, DeleteVolumesDeletesNothingWithoutAYes)
{
    TempDir dir;
    const fs::path work = dir.folder("Zarvo001");
    dir.file("Zarvo001/demo.part1.rar", "v");
    ScriptedDialogs dialogs;
    dialogs.answerMessage(Button::No);
    EXPECT_EQ(DeleteVolumesAfterAsking(work, 1, dialogs), std::nullopt);
    EXPECT_TRUE(fs::exists(work / "demo.part1.rar"));
    // Works on the folder the No had to leave whole.
    dialogs.answerMessage(Button::Yes);
    EXPECT_EQ(DeleteVolumesAfterAsking(work, 1, dialogs), "The volumes and " + work.string() + " were deleted");
    EXPECT_FALSE(fs::exists(work));
    ASSERT_EQ(dialogs.messages.size(), 2u);
    EXPECT_EQ(dialogs.messages[0], DeleteVolumesQuestion(work, 1));
}
