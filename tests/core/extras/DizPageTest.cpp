#include <gtest/gtest.h>

#include "ExtrasFixture.h"
#include "extras/DizPage.h"
#include "extras/EditorFiles.h"
#include "extras/WorkFiles.h"

using namespace zarvo;
namespace fs = std::filesystem;

TEST(DizPage, BrowseTakesTheDizAndCopiesIt)
{
    ExtrasFixture f;
    const std::string source = f.dir.folder("src/Release").string();
    f.job.setSourcePath(source);
    const std::string diz = f.userFile("My.diz", "text\r\n");
    f.dialogs.answerFile(diz);
    EXPECT_TRUE(BrowseDiz(f.job, f.places, f.dialogs).isNone());
    EXPECT_EQ(f.job.dizPath(), diz) << "kept as chosen";
    EXPECT_EQ(ExtrasFixture::bytesOf(f.places.workingDiz()), "text\r\n");

    ASSERT_EQ(f.dialogs.fileRequests.size(), 1u);
    ExpectFileRequest(f.dialogs.fileRequests[0], {.fileName = "*.diz",
                                                  .filter = "File_id.diz (file_id.diz)|file_id.diz|",
                                                  .filterIndex = 2,
                                                  .title = "Add file_id.diz",
                                                  .initDir = source,
                                                  .flags = 4});

    // The next browse starts at the diz's folder; Cancel empties the field.
    f.dialogs.answerFile(std::nullopt);
    EXPECT_TRUE(BrowseDiz(f.job, f.places, f.dialogs).isNone());
    EXPECT_EQ(f.dialogs.fileRequests[1].initDir, fs::path(diz).parent_path().string());
    EXPECT_EQ(f.job.dizPath(), "");
}

TEST(DizPage, BrowseRefusesTheWorkingDiz)
{
    ExtrasFixture f;
    ASSERT_TRUE(ensureWorkingCopies(f.places));
    ASSERT_TRUE(writeBytes(f.places.workingDiz(), "last copy\r\n"));
    f.dialogs.answerFile(f.places.workingDiz().string());
    const Outcome out = BrowseDiz(f.job, f.places, f.dialogs);
    ASSERT_TRUE(out.message);
    EXPECT_EQ(*out.message, errorMessage(kDizFromProgramFolder, Icon::Stop));
    EXPECT_EQ(out.message->title, "Zarvo32 error");
    EXPECT_EQ(f.job.dizPath(), "");
    EXPECT_EQ(ExtrasFixture::bytesOf(f.places.workingDiz()), "last copy\r\n");
}

// The working copy has a folder of its own: a file_id.diz that lies in the
// program's folder is the user's, and is taken.
TEST(DizPage, BrowseTakesAFileIdDizBesideTheProgram)
{
    ExtrasFixture f;
    const fs::path beside = f.places.writableDir() / "file_id.diz";
    ASSERT_TRUE(writeBytes(beside, "beside\r\n"));
    f.dialogs.answerFile(beside.string());
    EXPECT_TRUE(BrowseDiz(f.job, f.places, f.dialogs).isNone());
    EXPECT_EQ(f.job.dizPath(), beside.string());
    EXPECT_EQ(ExtrasFixture::bytesOf(f.places.workingDiz()), "beside\r\n");
    EXPECT_EQ(ExtrasFixture::bytesOf(beside), "beside\r\n");
    EXPECT_EQ(fs::status(f.places.workingCopies()).permissions(), fs::perms::owner_all);
}

TEST(DizPage, CreateMakesTheTempDizOnceAndOpensIt)
{
    ExtrasFixture f;
    const fs::path made = f.places.tempFolder() / "file_id.diz";
    EXPECT_TRUE(CreateDiz(f.job, f.places, f.dialogs, f.launcher).isNone());
    ASSERT_EQ(f.dialogs.messages.size(), 1u);
    EXPECT_EQ(f.dialogs.messages[0],
              (Message{"", "Choose 'Save' when finished in your editor, not 'save as'", Icon::None, Buttons::Ok}));
    EXPECT_EQ(ExtrasFixture::bytesOf(made), "");
    EXPECT_EQ(f.job.dizPath(), made.string());
    EXPECT_EQ(f.launcher.editor, std::vector<std::string>{made.string()});

    ASSERT_TRUE(writeBytes(made, "typed\r\n"));
    f.job.setDizPath("");
    EXPECT_TRUE(CreateDiz(f.job, f.places, f.dialogs, f.launcher).isNone());
    EXPECT_EQ(ExtrasFixture::bytesOf(made), "typed\r\n") << "an existing diz is reopened unchanged";
    EXPECT_EQ(f.job.dizPath(), made.string());
}

TEST(DizPage, CreateThatCannotMakeTheFileSaysSo)
{
    ExtrasFixture f;
    // A file where the temp folder belongs.
    ASSERT_TRUE(writeBytes(f.places.tempFolder(), "not a folder"));
    f.job.setDizPath("/old/file_id.diz");
    const Outcome out = CreateDiz(f.job, f.places, f.dialogs, f.launcher);
    ASSERT_TRUE(out.message);
    EXPECT_EQ(out.message->text, kTempFileUnwritable);
    EXPECT_EQ(f.job.dizPath(), "/old/file_id.diz");
    EXPECT_TRUE(f.launcher.editor.empty());
}

TEST(DizPage, EditOpensTheDizWhenSet)
{
    ExtrasFixture f;
    EditDiz(f.job, f.launcher);
    EXPECT_TRUE(f.launcher.editor.empty());
    f.job.setDizPath("/x/file_id.diz");
    EditDiz(f.job, f.launcher);
    EXPECT_EQ(f.launcher.editor, std::vector<std::string>{"/x/file_id.diz"});
}
