#include "extras/SkipList.h"

#include <gtest/gtest.h>

#include "Fakes.h"

namespace zarvo {
namespace {

struct FolderCase {
    const char* name;
    std::string source;
    std::string picked;
    std::string added; // "" when nothing is added
};

class SkipFolder : public ::testing::TestWithParam<FolderCase> {};

TEST_P(SkipFolder, EntryForAPickedFolder)
{
    const auto& c = GetParam();
    PackagingJob job;
    job.setSourcePath(c.source);
    job.setSkipList("/first/*.*\r\n");
    EXPECT_EQ(AddSkipFolder(job, c.picked), !c.added.empty());
    EXPECT_EQ(job.skipList(), "/first/*.*\r\n" + c.added);
}

INSTANTIATE_TEST_SUITE_P(
    Table, SkipFolder,
    ::testing::Values(FolderCase{"SubFolder", "/games/doom", "/games/doom/demos", "/games/doom/demos/*.*\r\n"},
                      FolderCase{"TheSourceItself", "/games/doom", "/games/doom", ""},
                      FolderCase{"TheSourceWithASlash", "/games/doom", "/games/doom/", ""},
                      FolderCase{"CaseIsKept", "/games/Doom", "/games/Doom/Demos", "/games/Doom/Demos/*.*\r\n"},
                      FolderCase{"OtherCaseIsAnotherFolder", "/games/doom", "/games/DOOM", "/games/DOOM/*.*\r\n"},
                      FolderCase{"RootSourceSubFolder", "/", "/tmp", "/tmp/*.*\r\n"},
                      FolderCase{"RootSourceItself", "/", "/", ""},
                      FolderCase{"FolderEndingInSlash", "/mnt", "/mnt/usb/", "/mnt/usb/*.*\r\n"},
                      FolderCase{"OtherRoot", "/home/u", "/", "/*.*\r\n"},
                      FolderCase{"EmptyChoice", "/games/doom", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct FileCase {
    const char* name;
    std::string picked;
    bool added;
};

class SkipFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(SkipFile, PlainPrefixTest)
{
    const auto& c = GetParam();
    PackagingJob job;
    job.setSourcePath("/games/doom");
    const Outcome o = AddSkipFile(job, c.picked);
    EXPECT_EQ(job.skipList(), c.added ? c.picked + "\r\n" : "");
    if (c.added)
        EXPECT_FALSE(o.message);
    else
        EXPECT_EQ(o.message, errorMessage("Path isn't within source path"));
}

INSTANTIATE_TEST_SUITE_P(Table, SkipFile,
                         ::testing::Values(FileCase{"InSource", "/games/doom/readme.txt", true},
                                           FileCase{"Elsewhere", "/temp/x.txt", false},
                                           FileCase{"SiblingWithTheSameStart", "/games/doom2/x.txt", true},
                                           FileCase{"OtherCase", "/GAMES/doom/readme.txt", false}),
                         [](const auto& info) { return std::string(info.param.name); });

class SkipBrowse : public ::testing::Test {
protected:
    ScriptedDialogs dialogs;
    FixedDriveInfo drives;
    PackagingJob job;
    JobState state;
};

TEST_F(SkipBrowse, WithoutSourceSaysSoAndShowsTheSourcePage)
{
    for (SkipKind kind : {SkipKind::SubFolder, SkipKind::File}) {
        const Outcome o = BrowseSkipEntry(job, state, kind, dialogs, drives);
        EXPECT_EQ(o.page, Page::Source);
        EXPECT_EQ(o.message, errorMessage("You must pick a source drive or directory first"));
    }
    EXPECT_TRUE(dialogs.folderRequests.empty());
    EXPECT_TRUE(dialogs.fileRequests.empty());
}

TEST_F(SkipBrowse, FolderDialogStartsInTheSourceAndTwiceGivesTwoLines)
{
    job.setSourcePath("/games/doom");
    dialogs.answerFolder("/games/doom/demos");
    dialogs.answerFolder("/games/doom/demos");
    dialogs.answerFolder(std::nullopt);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(BrowseSkipEntry(job, state, SkipKind::SubFolder, dialogs, drives).isNone());
    EXPECT_EQ(dialogs.folderRequests.at(0).prompt, "Directory to skip");
    EXPECT_EQ(dialogs.folderRequests.at(0).startFolder, "") << "a source that is not there: home";
    EXPECT_EQ(job.skipList(), "/games/doom/demos/*.*\r\n/games/doom/demos/*.*\r\n");
}

TEST_F(SkipBrowse, FileDialogAndItsAnswers)
{
    job.setSourcePath("/games/doom");
    dialogs.answerFile("/games/doom/Readme.TXT");
    dialogs.answerFile(std::nullopt);
    dialogs.answerFile("/temp/x");
    EXPECT_TRUE(BrowseSkipEntry(job, state, SkipKind::File, dialogs, drives).isNone());
    EXPECT_TRUE(BrowseSkipEntry(job, state, SkipKind::File, dialogs, drives).isNone());
    EXPECT_TRUE(BrowseSkipEntry(job, state, SkipKind::File, dialogs, drives).message);
    const FileDialogRequest& r = dialogs.fileRequests.at(0);
    EXPECT_EQ(r.fileName, "*.*");
    EXPECT_EQ(r.filter, "Skip file (*.*)|*.*|");
    EXPECT_EQ(r.filterIndex, 2);
    EXPECT_EQ(r.title, "Add skip file");
    EXPECT_EQ(r.initDir, "") << "a source that is not there: home";
    EXPECT_EQ(job.skipList(), "/games/doom/Readme.TXT\r\n");

    ClearSkipList(job);
    EXPECT_EQ(job.skipList(), "");
}

// The exclusion file holds one entry a line: a name holding a line break
// would skip other files, so it is refused with a message.
TEST_F(SkipBrowse, ANameHoldingALineBreakIsRefused)
{
    job.setSourcePath("/games/doom");
    const struct {
        SkipKind kind;
        std::string picked;
    } cases[] = {
        {SkipKind::SubFolder, "/games/doom/demo\nmaps"},
        {SkipKind::SubFolder, "/games/doom/demo\r"},
        {SkipKind::File, "/games/doom/read\nme.txt"},
        {SkipKind::File, "/games/doom/\r\nreadme.txt"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picked);
        if (c.kind == SkipKind::SubFolder)
            dialogs.answerFolder(c.picked);
        else
            dialogs.answerFile(c.picked);
        const Outcome o = BrowseSkipEntry(job, state, c.kind, dialogs, drives);
        EXPECT_EQ(o.message, errorMessage("Line breaks aren't allowed in skip path"));
        EXPECT_EQ(o.page, Page::None);
        EXPECT_EQ(job.skipList(), "");
    }
    EXPECT_FALSE(AddSkipFolder(job, "/games/doom/demo\nmaps"));
    EXPECT_EQ(job.skipList(), "");
}

} // namespace
} // namespace zarvo
