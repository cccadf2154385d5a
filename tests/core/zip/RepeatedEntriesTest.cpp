#include "zip/RepeatedEntries.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "SourceTree.h"
#include "TempDir.h"
#include "WriterTest.h"
#include "platform/ReadOnlyFile.h"
#include "platform/TextFile.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

// An entry is written again only where its local header, read back from
// the earlier zip, still holds: on the same side of the 4 GiB offset, past
// which its headers say the Zip64 version.
TEST(RepeatedEntries, AnEntryIsWrittenAgainOnlyWhereItsLocalHeaderHolds)
{
    TempDir tmp;
    const ZipItem nfo{tmp.file("prog/demo.nfo", "nfo\r\n").string(), "demo.nfo"};
    const auto identity = IdentityOf(nfo.path);
    ASSERT_TRUE(identity.has_value());
    const uint64_t far = 5000000000ull;
    const struct {
        uint64_t madeAt, writtenAt;
        bool again;
    } cases[] = {
        {100, 1000000, true}, {100, 0xFFFFFFFEull, true}, {100, far, false}, {far, 100, false}, {far, far + 1000, true},
    };
    for (const auto& c : cases) {
        RepeatedEntries repeats;
        ZipEntryRecord record;
        record.name = nfo.entryName;
        record.size = 5;
        record.compressedSize = 5;
        record.stored = true;
        record.localHeaderOffset = c.madeAt;
        repeats.remember(nfo, 6, *identity, {record, LocalHeader(record) + "nfo\r\n"});
        EXPECT_EQ(repeats.find(nfo, 6, c.writtenAt) != nullptr, c.again) << c.madeAt << " to " << c.writtenAt;
        EXPECT_EQ(repeats.find(nfo, 9, c.madeAt), nullptr) << "another level";
    }
}

class RepeatedEntriesInZips : public WriterTest {};

// A file that goes into every zip is read for the first zip alone while
// it stays the file it was: the next zips get its entry byte for byte. Once
// rewritten (same size, a new time), replaced by another file, or in a new
// release (the stage's start), it is read anew.
TEST_F(RepeatedEntriesInZips, AFileInEveryZipIsReadAgainOnlyOnceItChanged)
{
    const auto vol = tmp.file("work/demo.rar", noiseBytes(100000, 7));
    const auto nfo = tmp.file("work/demo.nfo", "The demo release\r\n");
    int nfoOpened = 0;
    writer.setFileOpener([&](const std::string& path) {
        nfoOpened += path == nfo.string() ? 1 : 0;
        return std::make_shared<const ReadOnlyFile>(path);
    });
    const auto zipOf = [&](const std::string& name) {
        ZipItem same = item(nfo);
        same.sameInEveryZip = true;
        const ZipWriteResult r = writer.write({zipPath(name), {item(vol), same}, {}}, quiet);
        EXPECT_TRUE(r.written()) << r.reason;
        return read(name).entries.at(1).bytes;
    };
    EXPECT_EQ(zipOf("demo01.zip"), "The demo release\r\n");
    EXPECT_EQ(zipOf("demo02.zip"), "The demo release\r\n");
    EXPECT_EQ(nfoOpened, 1);
    EXPECT_EQ(readBytes(zips / "demo01.zip"), readBytes(zips / "demo02.zip"));

    const auto then = fs::last_write_time(nfo);
    ASSERT_TRUE(writeBytes(nfo, "THE DEMO RELEASE\r\n"));
    fs::last_write_time(nfo, then + std::chrono::seconds(2));
    EXPECT_EQ(zipOf("demo03.zip"), "THE DEMO RELEASE\r\n");
    EXPECT_EQ(nfoOpened, 2);

    fs::rename(tmp.file("work/other.nfo", "Another nfo\r\n"), nfo);
    EXPECT_EQ(zipOf("demo04.zip"), "Another nfo\r\n");
    EXPECT_EQ(zipOf("demo05.zip"), "Another nfo\r\n");
    EXPECT_EQ(nfoOpened, 3);

    writer.removeUnfinished(zips.string(), [](const std::string&) { return false; });
    EXPECT_EQ(zipOf("demo06.zip"), "Another nfo\r\n");
    EXPECT_EQ(nfoOpened, 4);
}

} // namespace
} // namespace zarvo
