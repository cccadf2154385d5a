#include "platform/LibZipWriter.h"

#include <gtest/gtest.h>
#include <zip.h>

#include "SourceTree.h"
#include "TempDir.h"
#include "ZipContents.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

class LibZipWriterTest : public ::testing::Test {
protected:
    std::string base(const std::string& name = "demo") const { return (tmp.path() / "zips" / name).string(); }
    fs::path zipFile(const std::string& name = "demo") const { return base(name) + ".zip"; }
    ZipContents read(const std::string& name = "demo") const
    {
        auto z = ReadZip(zipFile(name));
        EXPECT_TRUE(z.has_value());
        return z.value_or(ZipContents{});
    }

    TempDir tmp;
    LibZipWriter writer;
    ZipEvents quiet;
    void SetUp() override { tmp.folder("zips"); }
};

TEST_F(LibZipWriterTest, AddsEachItemToTheSameZipByItsBareName)
{
    const auto vol = tmp.file("work/demo.rar", noiseBytes(300000, 1));
    const auto diz = tmp.file("prog/file_id.diz", "diz text\r\n");
    ASSERT_EQ(writer.add(base(), vol.string(), quiet), 0);
    ASSERT_EQ(writer.add(base(), diz.string(), quiet), 0);

    const auto z = read();
    EXPECT_EQ(z.names(), (std::vector<std::string>{"demo.rar", "file_id.diz"}));
    EXPECT_EQ(z.entries[0].bytes, noiseBytes(300000, 1));
    EXPECT_EQ(z.entries[1].bytes, "diz text\r\n");
    EXPECT_TRUE(FileNamesIn(tmp.path() / "zips") == std::vector<std::string>{"demo.zip"});
}

TEST_F(LibZipWriterTest, DeflatesAtTheChosenLevel)
{
    const auto f = tmp.file("a.txt", std::string(100000, 'a'));
    struct Case { int level; uint16_t flags; } cases[] = {{6, 0}, {9, 2}};
    for (const auto& c : cases) {
        writer.setCompressionLevel(c.level);
        const std::string name = "level" + std::to_string(c.level);
        ASSERT_EQ(writer.add(base(name), f.string(), quiet), 0);
        const auto z = read(name);
        ASSERT_EQ(z.entries.size(), 1u);
        EXPECT_EQ(z.entries[0].method, ZIP_CM_DEFLATE) << c.level;
        EXPECT_EQ(z.entries[0].levelFlags, c.flags) << c.level;
        EXPECT_EQ(z.entries[0].bytes, std::string(100000, 'a'));
    }
}

TEST_F(LibZipWriterTest, KeepsOlderEntriesAndReplacesOneOfTheSameName)
{
    const auto a = tmp.file("one/a.txt", "first");
    const auto b = tmp.file("b.txt", "bee");
    ASSERT_EQ(writer.add(base(), a.string(), quiet), 0);
    ASSERT_EQ(writer.add(base(), b.string(), quiet), 0);
    const auto a2 = tmp.file("two/a.txt", "second");
    ASSERT_EQ(writer.add(base(), a2.string(), quiet), 0);

    const auto z = read();
    ASSERT_EQ(z.entries.size(), 2u);
    EXPECT_EQ(z.find("a.txt")->bytes, "second");
    EXPECT_EQ(z.find("b.txt")->bytes, "bee");
}

TEST_F(LibZipWriterTest, FolderPatternAddsEveryPlainFileOfTheFolder)
{
    tmp.file("extra/b.txt", "b");
    tmp.file("extra/a.nfo", "a");
    tmp.file("extra/.hidden", "h");
    tmp.file("extra/sub/deep.txt", "not taken");
    ASSERT_EQ(writer.add(base(), (tmp.path() / "extra/*.*").string() + "\r", quiet), 0);
    EXPECT_EQ(read().names(), (std::vector<std::string>{".hidden", "a.nfo", "b.txt"}));
}

TEST_F(LibZipWriterTest, NothingToAddFails)
{
    tmp.folder("empty");
    EXPECT_NE(writer.add(base(), (tmp.path() / "missing.rar").string(), quiet), 0);
    EXPECT_NE(writer.add(base(), (tmp.path() / "empty/*.*").string(), quiet), 0);
    EXPECT_NE(writer.add(base(), (tmp.path() / "nofolder/*.*").string(), quiet), 0);
    EXPECT_FALSE(fs::exists(zipFile()));
}

TEST_F(LibZipWriterTest, RaisesAddingAndStatusOnTheCallersThread)
{
    const auto vol = tmp.file("work/demo.r00", noiseBytes(2000000, 1));
    std::vector<std::string> added;
    std::vector<int> status;
    int pumps = 0;
    ZipEvents events{[&](const std::string& f) { added.push_back(f); }, [&](int c) { status.push_back(c); },
                     [&] { ++pumps; }};
    ASSERT_EQ(writer.add(base(), vol.string(), events), 0);

    EXPECT_EQ(added, std::vector<std::string>{vol.string()});
    ASSERT_FALSE(status.empty());
    EXPECT_EQ(status.front(), 0);
    EXPECT_EQ(status.back(), 100);
    EXPECT_TRUE(std::is_sorted(status.begin(), status.end()));
    EXPECT_GT(status.size(), 50u);
    EXPECT_GE(pumps, static_cast<int>(status.size()));
}

TEST_F(LibZipWriterTest, AbortStopsTheAddLeavesTheOldZipAndIsForgotten)
{
    const auto first = tmp.file("first.txt", "kept");
    ASSERT_EQ(writer.add(base(), first.string(), quiet), 0);
    const auto before = read();

    const auto vol = tmp.file("work/demo.r01", noiseBytes(3000000, 1));
    ZipEvents events;
    events.status = [&](int c) { if (c >= 30) writer.requestAbort(); };
    EXPECT_EQ(writer.add(base(), vol.string(), events), kZipAborted);

    const auto after = read();
    EXPECT_EQ(after.names(), before.names());
    EXPECT_EQ(after.entries[0].bytes, "kept");
    EXPECT_EQ(FileNamesIn(tmp.path() / "zips"), std::vector<std::string>{"demo.zip"});

    // The next add is not stopped by the old request, nor by one made while
    // nothing was running.
    writer.requestAbort();
    EXPECT_EQ(writer.add(base(), vol.string(), quiet), 0);
    EXPECT_EQ(read().names(), (std::vector<std::string>{"first.txt", "demo.r01"}));
}

TEST_F(LibZipWriterTest, UnwritableFolderFailsAndLeavesNoTemporaryFile)
{
    // A folder under a plain file cannot be created, even by root.
    const auto plain = tmp.file("plain", "x");
    const auto vol = tmp.file("work/demo.rar", "volume");
    EXPECT_EQ(writer.add((plain / "zips" / "demo").string(), vol.string(), quiet), kZipFailed);
    EXPECT_TRUE(fs::exists(vol));
    EXPECT_EQ(FileNamesIn(tmp.path()), (std::vector<std::string>{"plain", "work", "zips"}));
}

TEST_F(LibZipWriterTest, AFileThatIsNoZipIsNotOverwritten)
{
    tmp.file("zips/demo.zip", "not a zip");
    const auto vol = tmp.file("work/demo.rar", "volume");
    EXPECT_NE(writer.add(base(), vol.string(), quiet), 0);
    EXPECT_EQ(FileNamesIn(tmp.path() / "zips"), std::vector<std::string>{"demo.zip"});
    EXPECT_EQ(fs::file_size(zipFile()), 9u);
}

TEST_F(LibZipWriterTest, CommentIsTheFilesBytes)
{
    const auto vol = tmp.file("work/demo.rar", "volume");
    const auto comment = tmp.file("comment.txt", "Line one\r\nLine two\r\n");
    ASSERT_EQ(writer.add(base(), vol.string(), quiet), 0);
    ASSERT_EQ(writer.setComment(base(), comment.string()), 0);
    const auto z = read();
    EXPECT_EQ(z.comment, "Line one\r\nLine two\r\n");
    EXPECT_EQ(z.names(), std::vector<std::string>{"demo.rar"});

    EXPECT_NE(writer.setComment(base(), (tmp.path() / "missing.txt").string()), 0);
    EXPECT_NE(writer.setComment(base("nozip"), comment.string()), 0);
    EXPECT_EQ(read().comment, "Line one\r\nLine two\r\n");
}

TEST_F(LibZipWriterTest, HoldsCopyOfComparesNameSizeAndBytes)
{
    const auto vol = tmp.file("work/demo.rar", noiseBytes(100000, 7));
    ASSERT_EQ(writer.add(base(), vol.string(), quiet), 0);
    EXPECT_TRUE(writer.holdsCopyOf(base(), vol.string()));

    const auto sameSizeOther = tmp.file("other/demo.rar", noiseBytes(100000, 8));
    EXPECT_FALSE(writer.holdsCopyOf(base(), sameSizeOther.string()));
    const auto longer = tmp.file("longer/demo.rar", noiseBytes(100001, 7));
    EXPECT_FALSE(writer.holdsCopyOf(base(), longer.string()));
    const auto otherName = tmp.file("work/demo.r00", noiseBytes(100000, 7));
    EXPECT_FALSE(writer.holdsCopyOf(base(), otherName.string()));
    EXPECT_FALSE(writer.holdsCopyOf(base("nozip"), vol.string()));
}

} // namespace
} // namespace zarvo
