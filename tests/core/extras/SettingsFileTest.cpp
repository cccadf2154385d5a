#include <gtest/gtest.h>

#include "ExtrasFixture.h"
#include "extras/SettingsFile.h"
#include "extras/ZipCommentFile.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

// One program folder over several starts of the program.
struct Settings : ExtrasFixture {
    // A new start: fresh state, then the start-up steps and the window's load.
    void start()
    {
        state = JobState{};
        ReadSettingsFileAtStart(places, state);
        SetZipCommentOnAtStart(state);
    }
    std::string file() const { return bytesOf(places.settingsFile()); }
    Outcome chooseComment(const std::optional<std::string>& path)
    {
        dialogs.answerFile(path);
        return ZipCommentClick(places, state, dialogs);
    }
    std::string copyOf(const std::string& name) const { return (places.tempFolder() / name).string(); }
};

} // namespace

TEST(SettingsFile, FirstStartThenCommentOnThenNextStart)
{
    Settings s;
    s.start();
    EXPECT_EQ(s.file(), "Vers=v3.15\r\n\r\n\r\n");
    EXPECT_FALSE(s.state.settings.zipCommentOn);
    EXPECT_EQ(s.state.settings.atStart.storedVersion, "");

    const std::string comment = s.userFile("Header.txt", "Released by us\r\n");
    EXPECT_TRUE(s.chooseComment(comment).isNone());
    EXPECT_TRUE(s.state.settings.zipCommentOn);
    EXPECT_EQ(s.state.settings.zipCommentPath, s.copyOf("Header.txt"));
    EXPECT_EQ(ExtrasFixture::bytesOf(s.copyOf("Header.txt")), "Released by us\r\n");
    // The version read at start was empty.
    EXPECT_EQ(s.file(), "Vers=\r\n\r\n\r\n" + s.copyOf("Header.txt") + "\r\n");
    const auto& r = s.dialogs.fileRequests.at(0);
    EXPECT_EQ(r.fileName, "*.txt");
    EXPECT_EQ(r.filter, "Text files (*.txt)|*.txt");
    EXPECT_EQ(r.filterIndex, 0);
    EXPECT_EQ(r.title, "Zip header");

    s.start();
    EXPECT_EQ(s.file(), "Vers=v3.15\r\n\r\n\r\n" + s.copyOf("Header.txt") + "\r\n");
    EXPECT_EQ(s.state.settings.atStart.storedVersion, "");
    EXPECT_TRUE(s.state.settings.zipCommentOn);
    EXPECT_EQ(s.state.settings.zipCommentPath, s.copyOf("Header.txt"));

    s.start();
    EXPECT_EQ(s.state.settings.atStart.storedVersion, "v3.15");
}

TEST(SettingsFile, ReservedLinesAndOtherVersionAreKept)
{
    Settings s;
    ASSERT_TRUE(writeBytes(s.places.settingsFile(), "XXXX=v2.0\r\nkeep 2\rkeep 3\r\n/gone/comment.txt\r\nline 5\r\n"));
    s.start();
    EXPECT_EQ(s.state.settings.atStart.storedVersion, "v2.0");
    EXPECT_EQ(s.state.settings.atStart.reserved2, "keep 2");
    EXPECT_EQ(s.state.settings.atStart.reserved3, "keep 3");
    EXPECT_EQ(s.file(), "Vers=v3.15\r\nkeep 2\r\nkeep 3\r\n/gone/comment.txt\r\n");
    // The named file is gone: the comment starts off, the path is kept.
    EXPECT_FALSE(s.state.settings.zipCommentOn);
    EXPECT_EQ(s.state.settings.zipCommentPath, "/gone/comment.txt");

    // Turning it off... it is off; turning it on writes the old version back.
    const std::string comment = s.userFile("c.txt", "x");
    s.chooseComment(comment);
    EXPECT_EQ(s.file(), "Vers=v2.0\r\nkeep 2\r\nkeep 3\r\n" + s.copyOf("c.txt") + "\r\n");
}

TEST(SettingsFile, SameVersionIsNotRewritten)
{
    Settings s;
    const std::string bytes = "Vers=v3.15\rtwo\r\n\r\n\r\nline five";
    ASSERT_TRUE(writeBytes(s.places.settingsFile(), bytes));
    s.start();
    EXPECT_EQ(s.file(), bytes);
}

TEST(SettingsFile, OneLineFileReadsTheCommentAsOff)
{
    Settings s;
    ASSERT_TRUE(writeBytes(s.places.settingsFile(), "Vers=v3.15"));
    s.start();
    EXPECT_FALSE(s.state.settings.zipCommentOn);
    EXPECT_EQ(s.state.settings.zipCommentPath, "");
    EXPECT_EQ(s.state.settings.atStart.reserved2, "");
    EXPECT_EQ(s.state.settings.atStart.reserved3, "");
    EXPECT_EQ(s.file(), "Vers=v3.15");
}

TEST(SettingsFile, ShortFirstLineGivesAnEmptyVersion)
{
    Settings s;
    ASSERT_TRUE(writeBytes(s.places.settingsFile(), "Ver\r\n"));
    s.start();
    EXPECT_EQ(s.state.settings.atStart.storedVersion, "");
    EXPECT_EQ(s.file(), "Vers=v3.15\r\n\r\n\r\n\r\n");
}

TEST(SettingsFile, CommentSizeLimit)
{
    for (const size_t size : {size_t{32000}, size_t{32001}}) {
        Settings s;
        s.start();
        const std::string before = s.file();
        const Outcome out = s.chooseComment(s.userFile("big.txt", std::string(size, 'x')));
        if (size == 32000) {
            EXPECT_TRUE(out.isNone());
            EXPECT_TRUE(s.state.settings.zipCommentOn);
            EXPECT_TRUE(fs::exists(s.copyOf("big.txt")));
        } else {
            ASSERT_TRUE(out.message);
            EXPECT_EQ(*out.message, errorMessage(kZipHeaderTooLarge, Icon::Exclamation));
            EXPECT_FALSE(s.state.settings.zipCommentOn);
            EXPECT_FALSE(fs::exists(s.copyOf("big.txt")));
            EXPECT_EQ(s.file(), before);
        }
    }
}

// Old unzip tools search backwards for the end record's signature: a
// comment holding it is refused, wherever it stands; block art is not.
TEST(SettingsFile, ACommentHoldingTheZipEndSignatureIsRefused)
{
    const struct {
        std::string bytes;
        bool taken;
    } cases[] = {
        {std::string("PK\x05\x06", 4), false},
        {"\xdb\xdb art\r\n" + std::string("PK\x05\x06", 4) + std::string(18, '\0'), false},
        {std::string(31996, ' ') + std::string("PK\x05\x06", 4), false},
        {"\x1b[1;33m\xdc\xdf\xdb\r\nPK\x05\x05 PK\x03\x04 PK\x05\r\n\x06", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes.size());
        Settings s;
        s.start();
        const std::string before = s.file();
        const Outcome out = s.chooseComment(s.userFile("art.txt", c.bytes));
        EXPECT_EQ(s.state.settings.zipCommentOn, c.taken);
        EXPECT_EQ(fs::exists(s.copyOf("art.txt")), c.taken);
        if (c.taken) {
            EXPECT_TRUE(out.isNone());
            EXPECT_EQ(readBytes(s.copyOf("art.txt")), c.bytes);
        } else {
            ASSERT_TRUE(out.message);
            EXPECT_EQ(*out.message, errorMessage(kZipHeaderHoldsEndSignature, Icon::Exclamation));
            EXPECT_EQ(s.file(), before);
        }
    }
}

TEST(SettingsFile, OffClickDeletesTheCopyAndEmptiesLineFour)
{
    Settings s;
    s.start();
    const std::string comment = s.userFile("Header.txt", "hello");
    s.chooseComment(comment);
    ASSERT_TRUE(s.state.settings.zipCommentOn);

    EXPECT_TRUE(ZipCommentClick(s.places, s.state, s.dialogs).isNone());
    EXPECT_FALSE(s.state.settings.zipCommentOn);
    EXPECT_FALSE(fs::exists(s.copyOf("Header.txt")));
    EXPECT_EQ(s.state.settings.zipCommentPath, s.copyOf("Header.txt")) << "turning off keeps the path";
    EXPECT_EQ(s.file(), "Vers=\r\n\r\n\r\n\r\n");
    EXPECT_EQ(ExtrasFixture::bytesOf(comment), "hello");
    EXPECT_EQ(s.dialogs.fileRequests.size(), 1u) << "no dialog for turning off";

    // Off and on again with the same file: a fresh copy, the same line 4.
    s.chooseComment(comment);
    EXPECT_EQ(ExtrasFixture::bytesOf(s.copyOf("Header.txt")), "hello");
    EXPECT_EQ(s.file(), "Vers=\r\n\r\n\r\n" + s.copyOf("Header.txt") + "\r\n");
}

TEST(SettingsFile, OffWithoutASettingsFileWritesItAnew)
{
    Settings s;
    s.start();
    s.chooseComment(s.userFile("Header.txt", "hello"));
    fs::remove(s.places.settingsFile());
    ZipCommentClick(s.places, s.state, s.dialogs);
    EXPECT_FALSE(s.state.settings.zipCommentOn);
    EXPECT_EQ(s.file(), "Vers=\r\n\r\n\r\n\r\n");
    EXPECT_TRUE(fs::exists(s.copyOf("Header.txt"))) << "no line 4, no deletion";
}

TEST(SettingsFile, OffDeletesOnlyTheProgramsOwnCopy)
{
    Settings s;
    const std::string precious = s.userFile("notes.txt", "mine");
    ASSERT_TRUE(writeBytes(s.places.settingsFile(), "Vers=v3.15\r\n\r\n\r\n" + precious + "\r\n"));
    s.start();
    ASSERT_TRUE(s.state.settings.zipCommentOn);
    ZipCommentClick(s.places, s.state, s.dialogs);
    EXPECT_FALSE(s.state.settings.zipCommentOn);
    EXPECT_EQ(ExtrasFixture::bytesOf(precious), "mine");
}

TEST(SettingsFile, OnClickThatEndsEarlyChangesNothing)
{
    Settings s;
    s.start();
    const std::string before = s.file();
    const std::string copy = s.copyOf("Self.txt");
    fs::create_directories(s.places.tempFolder());
    ASSERT_TRUE(writeBytes(copy, "self"));
    for (const std::optional<std::string>& answer :
         {std::optional<std::string>{}, std::optional<std::string>(""),
          std::optional<std::string>((s.dir.path() / "missing.txt").string()), std::optional<std::string>(copy)}) {
        EXPECT_TRUE(s.chooseComment(answer).isNone());
        EXPECT_FALSE(s.state.settings.zipCommentOn);
        EXPECT_EQ(s.state.settings.zipCommentPath, "");
        EXPECT_EQ(s.file(), before);
    }
    EXPECT_EQ(ExtrasFixture::bytesOf(copy), "self");
    EXPECT_TRUE(fs::is_directory(s.places.tempFolder()));
}

TEST(SettingsFile, UnwritableProgramFolderNeverStopsTheStart)
{
    Settings s;
    s.places.programDir = s.dir.path() / "no" / "such" / "folder";
    s.start();
    EXPECT_FALSE(s.state.settings.zipCommentOn);
    EXPECT_FALSE(fs::exists(s.places.settingsFile()));
    s.chooseComment(s.userFile("c.txt", "x"));
    EXPECT_TRUE(s.state.settings.zipCommentOn) << "the temp folder is made on the click";
}

// The checksum file item's line is the fifth and is there only while the
// item is on: every rewrite keeps it, and turning the item off gives back
// the four lines the file had before.
TEST(SettingsFile, TheChecksumFileLineStaysThroughEveryRewriteWhileTheItemIsOn)
{
    Settings s;
    ASSERT_TRUE(writeBytes(s.places.settingsFile(), "Vers=v3.14\r\nr2\r\nr3\r\n/gone/c.txt\r\nSfv=True\r\n"));
    s.start();
    EXPECT_TRUE(s.state.settings.checksumFileOn);
    EXPECT_EQ(s.file(), "Vers=v3.15\r\nr2\r\nr3\r\n/gone/c.txt\r\nSfv=True\r\n") << "the version rewrite";

    const std::string comment = s.userFile("Header.txt", "hello");
    s.chooseComment(comment);
    EXPECT_EQ(s.file(), "Vers=v3.14\r\nr2\r\nr3\r\n" + s.copyOf("Header.txt") + "\r\nSfv=True\r\n") << "comment on";
    ZipCommentClick(s.places, s.state, s.dialogs);
    EXPECT_EQ(s.file(), "Vers=v3.14\r\nr2\r\nr3\r\n\r\nSfv=True\r\n") << "comment off";
    EXPECT_TRUE(s.state.settings.checksumFileOn);

    s.chooseComment(comment);
    ChecksumFileClick(s.places, s.state);
    EXPECT_FALSE(s.state.settings.checksumFileOn);
    EXPECT_EQ(s.file(), "Vers=v3.14\r\nr2\r\nr3\r\n" + s.copyOf("Header.txt") + "\r\n") << "item off";
    EXPECT_TRUE(s.state.settings.zipCommentOn) << "the comment is untouched";

    s.start();
    EXPECT_FALSE(s.state.settings.checksumFileOn);
    ChecksumFileClick(s.places, s.state);
    EXPECT_TRUE(s.state.settings.checksumFileOn);
    s.start();
    EXPECT_TRUE(s.state.settings.checksumFileOn) << "the choice survives a restart";
    EXPECT_EQ(s.file(), "Vers=v3.15\r\nr2\r\nr3\r\n" + s.copyOf("Header.txt") + "\r\nSfv=True\r\n");
}

// With the item off the file holds what it always held: a first start, a
// comment turned on and off, and the item turned on and off again.
TEST(SettingsFile, WithTheChecksumFileItemOffTheFileIsAsItWas)
{
    Settings s;
    s.start();
    const std::string firstStart = s.file();
    EXPECT_EQ(firstStart, "Vers=v3.15\r\n\r\n\r\n");
    EXPECT_FALSE(s.state.settings.checksumFileOn);
    s.start();
    EXPECT_EQ(s.file(), firstStart);

    s.chooseComment(s.userFile("Header.txt", "hello"));
    const std::string commentOn = s.file();
    ChecksumFileClick(s.places, s.state);
    EXPECT_EQ(s.file(), commentOn + "Sfv=True\r\n");
    ChecksumFileClick(s.places, s.state);
    EXPECT_EQ(s.file(), commentOn);

    // Any other fifth line is no choice, and a rewrite leaves it out as before.
    for (const char* fifth : {"Sfv=False", "sfv=true", "Sfv=True "}) {
        SCOPED_TRACE(fifth);
        ASSERT_TRUE(writeBytes(s.places.settingsFile(), std::string("Vers=v2.0\r\n\r\n\r\n\r\n") + fifth + "\r\n"));
        s.start();
        EXPECT_FALSE(s.state.settings.checksumFileOn);
        EXPECT_EQ(s.file(), "Vers=v3.15\r\n\r\n\r\n\r\n");
    }
}

// The file as another editor saves it: every end reads the same lines, and
// the rewrite for this version writes them with CR LF, the fifth line too.
TEST(SettingsFile, EveryLineEndReadsTheSameAndIsRewrittenWithCrLf)
{
    const std::vector<std::string> lines{"Vers=v3.14", "r2", "r3", "/gone/c.txt", "Sfv=True"};
    const std::vector<std::pair<const char*, std::vector<std::string>>> cases{
        {"CrLf", {"\r\n"}}, {"Lf", {"\n"}}, {"Cr", {"\r"}}, {"Mixed", {"\n", "\r\n", "\r"}}};
    for (const auto& [name, ends] : cases) {
        SCOPED_TRACE(name);
        Settings s;
        std::string bytes;
        for (size_t i = 0; i < lines.size(); ++i)
            bytes += lines[i] + ends[i % ends.size()];
        ASSERT_TRUE(writeBytes(s.places.settingsFile(), bytes));
        s.start();
        EXPECT_EQ(s.state.settings.atStart.storedVersion, "v3.14");
        EXPECT_EQ(s.state.settings.atStart.reserved2, "r2");
        EXPECT_EQ(s.state.settings.atStart.reserved3, "r3");
        EXPECT_EQ(s.state.settings.zipCommentPath, "/gone/c.txt");
        EXPECT_TRUE(s.state.settings.checksumFileOn);
        EXPECT_EQ(s.file(), "Vers=v3.15\r\nr2\r\nr3\r\n/gone/c.txt\r\nSfv=True\r\n");
    }
}
