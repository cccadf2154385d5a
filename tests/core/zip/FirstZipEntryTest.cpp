/*
 * Compares FirstEntryCrc with zlib's CRC-32 of the source file for zips the parallel writer made,
 * then feeds it hand-made headers and paths that must give nullopt.
 */
#include <gtest/gtest.h>

#include <zlib.h>

#include "SourceTree.h"
#include "TempDir.h"
#include "platform/TextFile.h"
#include "zip/FirstZipEntry.h"
#include "zip/ParallelZipWriter.h"

using namespace zarvo;
namespace fs = std::filesystem;

namespace {

uint32_t crcOf(const std::string& bytes)
{
    return static_cast<uint32_t>(
        crc32(0L, reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uInt>(bytes.size())));
}

TEST(FirstZipEntry, TheCrcOfTheFirstEntryStoredOrDeflated)
{
    TempDir dir;
    ParallelZipWriter writer;
    writer.setCompressionLevel(6);
    const fs::path noise = writeNoiseFile(dir.path() / "demo.part1.rar", 70000, 3);
    const fs::path text = dir.file("file_id.diz", std::string(5000, 'a'));
    // Noise is stored and the run of one letter deflated, yet both expect the CRC of the source
    // bytes, since a zip records the CRC of the unpacked data.
    for (const fs::path& first : {noise, text}) {
        SCOPED_TRACE(first.filename().string());
        const std::string zip = (dir.path() / "demo01.zip").string();
        ASSERT_TRUE(
            writer.write({zip, {{first.string(), "first"}, {text.string(), "second"}}, "comment"}, {}).written());
        EXPECT_EQ(FirstEntryCrc(zip), crcOf(readBytes(first).value()));
    }
}

TEST(FirstZipEntry, NothingForWhatIsNoZipOrNoRegularFile)
{
    TempDir dir;
    EXPECT_EQ(FirstEntryCrc(dir.path() / "missing.zip"), std::nullopt);
    EXPECT_EQ(FirstEntryCrc(dir.file("short.zip", "PK\x03\x04")), std::nullopt);
    EXPECT_EQ(FirstEntryCrc(dir.file("other.zip", std::string(64, 'x'))), std::nullopt);
    EXPECT_EQ(FirstEntryCrc(dir.path()), std::nullopt);

    // The local header of an entry whose CRC follows its data (a data
    // descriptor): the header's CRC field says nothing.
    std::string described("PK\x03\x04\x14\x00\x08\x00\x00\x00\x00\x00\x00\x00\x12\x34\x56\x78", 18);
    described += std::string(40, '\0');
    const fs::path withDescriptor = dir.file("described.zip", described);
    EXPECT_EQ(FirstEntryCrc(withDescriptor), std::nullopt);
    // Byte 6 is the low flag byte, where 0x08 announces a data descriptor. Once it is cleared,
    // bytes 12 34 56 78 at offset 14 read little-endian as 0x78563412.
    described[6] = '\0';
    const fs::path plain = dir.file("plain.zip", described);
    EXPECT_EQ(FirstEntryCrc(plain), 0x78563412u);

    // The target gave a CRC just above, so nullopt here is due to the link.
    fs::create_symlink(plain, dir.path() / "link.zip");
    EXPECT_EQ(FirstEntryCrc(dir.path() / "link.zip"), std::nullopt);
}

} // namespace
