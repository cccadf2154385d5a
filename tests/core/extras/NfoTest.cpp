#include <gtest/gtest.h>

#include "ExtrasFixture.h"
#include "extras/Nfo.h"
#include "extras/NfoPage.h"
#include "extras/WorkFiles.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

const std::string kTag = std::string(28, ' ') + "Packaged with Zarvo32";

struct NfoTest : ExtrasFixture {
    std::string nfo;
    void useNfo(const std::string& bytes, const std::string& name = "Release.nfo")
    {
        nfo = userFile(name, bytes);
        job.setNfoPath(nfo);
    }
    std::string working() const { return bytesOf(places.workingNfo(state.run.nfoFileName)); }
};

} // namespace

struct NfoCase {
    const char* name;
    std::string nfo;
    std::string written;
    friend void PrintTo(const NfoCase& c, std::ostream* os) { *os << c.name; }
};

class PrepareNfoTable : public ::testing::TestWithParam<NfoCase> {};

TEST_P(PrepareNfoTable, CopiesUpToTheTag)
{
    const NfoCase& c = GetParam();
    NfoTest t;
    t.useNfo(c.nfo);
    ASSERT_TRUE(PrepareNfo(t.job, t.state, t.places));
    EXPECT_EQ(t.state.run.nfoFileName, "Release.nfo");
    EXPECT_EQ(t.working(), c.written);
    // Every zip gets the same copy; the nfo itself never changes.
    ASSERT_TRUE(PrepareNfo(t.job, t.state, t.places));
    EXPECT_EQ(t.working(), c.written);
    EXPECT_EQ(ExtrasFixture::bytesOf(t.nfo), c.nfo);
}

INSTANTIATE_TEST_SUITE_P(
    Nfo, PrepareNfoTable,
    ::testing::Values(
        NfoCase{"ThreeLinesGiveFive", "one\r\ntwo\r\nthree\r\n", "one\r\ntwo\r\nthree\r\n\r\n" + kTag + "\r\n"},
        NfoCase{"LfLinesGetLfLines", "one\ntwo\nthree\n", "one\ntwo\nthree\n\n" + kTag + "\n"},
        NfoCase{"CrLines", "one\rtwo\r", "one\rtwo\r\r" + kTag + "\r"},
        NfoCase{"OpenLastLineEndedAsTheOthers", "one\ntwo", "one\ntwo\n\n" + kTag + "\n"},
        NfoCase{"MixedEndsKeptFirstEndAdded", "one\r\ntwo\nthree\r", "one\r\ntwo\nthree\r\r\n" + kTag + "\r\n"},
        NfoCase{"NoLineEndGetsCrLf", "only line", "only line\r\n\r\n" + kTag + "\r\n"},
        NfoCase{"EmptyNfo", "", "\r\n" + kTag + "\r\n"},
        NfoCase{"LfMarkerEndsTheCopy", "one\n" + kTag + "\nold\n", "one\n" + kTag + "\n"},
        NfoCase{"MarkerOnTheOpenLastLine", "one\n" + kTag, "one\n" + kTag},
        NfoCase{"MarkerOnLineTwo", "one\r\n" + kTag + "\r\nold\r\n", "one\r\n" + kTag + "\r\n"},
        NfoCase{"MarkerWithTrailingText", "one\r\n" + std::string(28, ' ') + "Packaged with others!\r\nx\r\n",
                "one\r\n" + std::string(28, ' ') + "Packaged with others!\r\n"},
        NfoCase{"MarkerOnly40Characters", std::string(28, ' ') + "Packaged wit\r\nx\r\n",
                std::string(28, ' ') + "Packaged wit\r\n"},
        NfoCase{"TwentySevenBlanksNoMarker", std::string(27, ' ') + "Packaged with Zarvo32\r\n",
                std::string(27, ' ') + "Packaged with Zarvo32\r\n\r\n" + kTag + "\r\n"},
        NfoCase{"TwentyNineBlanksNoMarker", std::string(29, ' ') + "Packaged with Zarvo32\r\n",
                std::string(29, ' ') + "Packaged with Zarvo32\r\n\r\n" + kTag + "\r\n"},
        NfoCase{"MarkerIsCaseSensitive", std::string(28, ' ') + "packaged with Zarvo32\r\n",
                std::string(28, ' ') + "packaged with Zarvo32\r\n\r\n" + kTag + "\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Nfo, TagLineIs28BlanksAndTheName)
{
    EXPECT_EQ(kNfoTagLine, kTag);
    EXPECT_EQ(kNfoTagMarker, std::string(28, ' ') + "Packaged wit");
}

TEST(Nfo, WorkingCopyAsNfoFailsAndStaysIntact)
{
    NfoTest t;
    const std::string bytes = "one\r\ntwo\r\n";
    const fs::path working = t.places.workingNfo("about.nfo");
    ASSERT_TRUE(ensureWorkingCopies(t.places));
    ASSERT_TRUE(writeBytes(working, bytes));
    t.job.setNfoPath(working.string());
    EXPECT_FALSE(PrepareNfo(t.job, t.state, t.places));
    EXPECT_EQ(ExtrasFixture::bytesOf(working), bytes);

    // Also through a link to it.
    const fs::path link = t.dir.path() / "user" / "about.nfo";
    fs::create_directories(link.parent_path());
    fs::create_symlink(working, link);
    t.job.setNfoPath(link.string());
    EXPECT_FALSE(PrepareNfo(t.job, t.state, t.places));
    EXPECT_EQ(ExtrasFixture::bytesOf(working), bytes);
}

// The copies have a folder of their own: an nfo named like a file of the
// program's folder leaves that file as it is, and so does the clean-up.
TEST(Nfo, AnNfoNamedLikeAProgramFileLeavesItAlone)
{
    for (const char* name : {"ace", "zarvo32.html", "Zarvo32.ini", "file_id.diz"}) {
        SCOPED_TRACE(name);
        NfoTest t;
        const fs::path programFile = t.places.writableDir() / name;
        ASSERT_TRUE(writeBytes(programFile, "the program's"));
        t.job.setNfoPath(t.userFile(name, "the nfo\r\n"));
        ASSERT_TRUE(PrepareNfo(t.job, t.state, t.places));
        EXPECT_EQ(t.working().rfind("the nfo\r\n", 0), 0u);
        EXPECT_EQ(fs::status(t.places.workingCopies()).permissions(), fs::perms::owner_all);

        removeWorkingCopies(t.places, t.state.run.nfoFileName);
        EXPECT_FALSE(fs::exists(t.places.workingCopies()));
        EXPECT_EQ(ExtrasFixture::bytesOf(programFile), "the program's");
    }
}

TEST(Nfo, FailuresGiveFalse)
{
    NfoTest t;
    EXPECT_FALSE(PrepareNfo(t.job, t.state, t.places)) << "no nfo";
    t.job.setNfoPath((t.dir.path() / "user" / "missing.nfo").string());
    EXPECT_FALSE(PrepareNfo(t.job, t.state, t.places));
    t.job.setNfoPath(t.dir.folder("user/folder.nfo").string());
    EXPECT_FALSE(PrepareNfo(t.job, t.state, t.places));
    EXPECT_FALSE(fs::exists(t.places.programDir / "folder.nfo"));
}

TEST(Nfo, NameWithoutSlashKeepsTheLastName)
{
    NfoTest t;
    t.useNfo("a\r\n", "First.nfo");
    ASSERT_TRUE(PrepareNfo(t.job, t.state, t.places));
    t.job.setNfoPath("relative.nfo");
    PrepareNfo(t.job, t.state, t.places);
    EXPECT_EQ(t.state.run.nfoFileName, "First.nfo");
}

TEST(NfoPage, BrowseStartsAtTheDizAndCancelEmpties)
{
    ExtrasFixture f;
    f.job.setDizPath(f.userFile("file_id.diz", "x"));
    f.dialogs.answerFile("/r/Release.nfo");
    BrowseNfo(f.job, f.dialogs);
    EXPECT_EQ(f.job.nfoPath(), "/r/Release.nfo");
    ASSERT_EQ(f.dialogs.fileRequests.size(), 1u);
    ExpectFileRequest(f.dialogs.fileRequests[0], {.fileName = "*.nfo",
                                                  .filter = "A nfo (*.nfo)|*.nfo|",
                                                  .filterIndex = 2,
                                                  .title = "Add *.nfo",
                                                  .initDir = (f.dir.path() / "user").string()});
    f.dialogs.answerFile(std::nullopt);
    BrowseNfo(f.job, f.dialogs);
    EXPECT_EQ(f.job.nfoPath(), "");
}

TEST(NfoPage, CreateMakesAboutNfo)
{
    ExtrasFixture f;
    ASSERT_TRUE(CreateNfo(f.job, f.places, f.dialogs, f.launcher).isNone());
    const fs::path made = f.places.tempFolder() / "About.nfo";
    EXPECT_EQ(f.job.nfoPath(), made.string());
    EXPECT_EQ(ExtrasFixture::bytesOf(made), "");
    EXPECT_EQ(f.launcher.editor, std::vector<std::string>{made.string()});
    EXPECT_EQ(f.dialogs.messages.size(), 1u);
    ASSERT_TRUE(PrepareNfo(f.job, f.state, f.places));
    EXPECT_EQ(f.state.run.nfoFileName, "About.nfo");
}

TEST(NfoPage, EditOpensTheNfoWhenSet)
{
    ExtrasFixture f;
    EditNfo(f.job, f.launcher);
    EXPECT_TRUE(f.launcher.editor.empty());
    f.job.setNfoPath("/r/x.nfo");
    EditNfo(f.job, f.launcher);
    EXPECT_EQ(f.launcher.editor, std::vector<std::string>{"/r/x.nfo"});
}

TEST(NfoPage, ExtraFileDialogAndCancel)
{
    ExtrasFixture f;
    f.job.setNfoPath(f.userFile("x.nfo", "x"));
    f.job.setExtraKind(ExtraKind::File);
    f.dialogs.answerFile("/r/Extra.txt");
    BrowseExtra(f.job, f.dialogs);
    EXPECT_EQ(f.job.extraPath(), "/r/Extra.txt");
    ASSERT_EQ(f.dialogs.fileRequests.size(), 1u);
    ExpectFileRequest(f.dialogs.fileRequests[0], {.fileName = "*.*",
                                                  .filter = "Extra file (*.*)|*.*|",
                                                  .filterIndex = 2,
                                                  .title = "Add extra file",
                                                  .initDir = (f.dir.path() / "user").string()});
    f.dialogs.answerFile(std::nullopt);
    BrowseExtra(f.job, f.dialogs);
    EXPECT_EQ(f.job.extraPath(), "");
}

TEST(NfoPage, ExtraFolderHasThreeOutcomes)
{
    ExtrasFixture f;
    f.job.setExtraKind(ExtraKind::Directory);
    f.job.setExtraPath("/r/Extra.txt"); // chosen as a file: kept when the kind changes
    f.dialogs.answerFolder(std::nullopt);
    BrowseExtra(f.job, f.dialogs);
    EXPECT_EQ(f.job.extraPath(), "/r/Extra.txt") << "leaving without a choice changes nothing";
    ASSERT_EQ(f.dialogs.folderRequests.size(), 1u);
    EXPECT_EQ(f.dialogs.folderRequests[0].prompt, "Extra directory of files to add to Zip");
    EXPECT_EQ(f.dialogs.folderRequests[0].startFolder, "");

    f.dialogs.answerFolder("/r/Extras");
    BrowseExtra(f.job, f.dialogs);
    EXPECT_EQ(f.job.extraPath(), "/r/Extras");
    f.dialogs.answerFolder("");
    BrowseExtra(f.job, f.dialogs);
    EXPECT_EQ(f.job.extraPath(), "");
}

TEST(NfoPage, ExtraFolderDialogGetsTheStatusHandler)
{
    ExtrasFixture f;
    f.job.setExtraKind(ExtraKind::Directory);
    f.dialogs.answerFolder("/r", {"/r"});
    BrowseExtra(f.job, f.dialogs,
                [](const std::string& p, const std::string&) { return std::optional<std::string>("at " + p); });
    EXPECT_EQ(f.dialogs.statusLines, std::vector<std::string>{"at /r"});
}

TEST(NfoPage, ExtraBrowseWithoutAKindShowsNothing)
{
    ExtrasFixture f;
    f.job.setExtraPath("/keep");
    BrowseExtra(f.job, f.dialogs);
    EXPECT_TRUE(f.dialogs.fileRequests.empty());
    EXPECT_TRUE(f.dialogs.folderRequests.empty());
    EXPECT_EQ(f.job.extraPath(), "/keep");
}
