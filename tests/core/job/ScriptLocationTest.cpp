#include <gtest/gtest.h>

#include "TempDir.h"
#include "job/ScriptLocation.h"

using namespace zarvo;
namespace fs = std::filesystem;

TEST(ScriptLocation, SaveAddsTheScriptExtensionOnlyToANameWithoutOne)
{
    const struct {
        std::string typed;
        std::string written;
    } cases[] = {
        {"/j/job", "/j/job.rip"},
        {"/j/job.rip", "/j/job.rip"},
        {"/j/job.txt", "/j/job.txt"},                   // any extension stays as typed
        {"/j/release.v2/job", "/j/release.v2/job.rip"}, // a folder's dot is no extension
        {"/j/.job", "/j/.job.rip"},                     // a hidden name has no extension
        {"job", "job.rip"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WithScriptExtension(c.typed), c.written) << c.typed;
}

TEST(ScriptLocation, DialogsStartInTheLastScriptsFolderElseHome)
{
    TempDir dir;
    ProgramPlaces own;
    own.programDir = dir.folder("program");
    own.homeDir = dir.folder("home");
    ProgramPlaces packaged = own;
    packaged.dataDir = dir.path() / "home/.local/share/zarvo32";
    const fs::path jobs = dir.folder("jobs");

    EXPECT_EQ(ScriptDialogFolder({}, own), own.homeDir) << "not the program folder";
    EXPECT_EQ(ScriptDialogFolder({}, packaged), own.homeDir);
    EXPECT_EQ(ScriptDialogFolder(jobs, own), jobs);
    EXPECT_EQ(ScriptDialogFolder(jobs, packaged), jobs);
    EXPECT_EQ(ScriptDialogFolder(dir.path() / "gone", packaged), own.homeDir) << "a folder that is gone";
}

TEST(ScriptLocation, TheFolderOfARelativeScriptIsTakenFromTheStartFolder)
{
    EXPECT_EQ(FolderOfScript("/jobs/a.rip", "/start"), fs::path("/jobs"));
    EXPECT_EQ(FolderOfScript("sub/a.rip", "/start"), fs::path("/start/sub"));
    EXPECT_EQ(FolderOfScript("a.rip", "/start"), fs::path("/start"));
    EXPECT_EQ(FolderOfScript("a.rip", ""), fs::path());
    EXPECT_EQ(FolderOfScript("", "/start"), fs::path());
}
