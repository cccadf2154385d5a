#include "platform/ParallelDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "SourceTree.h"
#include "TempDir.h"
#include "platform/TextFile.h"

namespace zarvo {
namespace {

std::string inflateRaw(const std::string& deflated)
{
    z_stream z{};
    inflateInit2(&z, -15);
    std::string out;
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.data()));
    z.avail_in = static_cast<uInt>(deflated.size());
    int r = Z_OK;
    while (r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    }
    EXPECT_EQ(r, Z_STREAM_END);
    EXPECT_EQ(z.avail_in, 0u) << "bytes after the final block";
    inflateEnd(&z);
    return out;
}

std::string deflateFile(const std::filesystem::path& file, uint64_t size, ParallelDeflate& d)
{
    EXPECT_TRUE(d.open(file, size));
    std::string out;
    char buf[7000];
    int64_t n;
    while ((n = d.read(buf, sizeof buf)) > 0)
        out.append(buf, static_cast<size_t>(n));
    EXPECT_EQ(n, 0);
    return out;
}

TEST(ParallelDeflate, BlocksJoinIntoOneStreamOfTheWholeFile)
{
    TempDir tmp;
    constexpr size_t B = ParallelDeflate::kBlockSize;
    // Text repeats across block borders, so the primed dictionaries matter.
    std::string text;
    while (text.size() < 4 * B)
        text += "line " + std::to_string(text.size() % 977) + " of the demo release\r\n";
    const size_t sizes[] = {0, 1, B - 1, B, B + 1, 3 * B + B / 2};
    for (int level : {6, 9}) {
        for (size_t size : sizes) {
            for (bool noise : {false, true}) {
                SCOPED_TRACE(std::to_string(size) + (noise ? " noise" : " text") + " level " + std::to_string(level));
                const std::string bytes = noise ? noiseBytes(size, 5) : text.substr(0, size);
                const auto file = tmp.file("f.bin", bytes);
                ParallelDeflate d(level);
                const std::string deflated = deflateFile(file, size, d);
                EXPECT_EQ(inflateRaw(deflated), bytes);
                EXPECT_EQ(d.crc(), static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                                               static_cast<uInt>(bytes.size()))));
                EXPECT_EQ(d.bytesDone(), size);
                if (!noise && size > B) {
                    EXPECT_LT(deflated.size(), size / 4);
                }
            }
        }
    }
}

TEST(ParallelDeflate, StopsInTheMiddleAndCannotOpenAMissingFile)
{
    TempDir tmp;
    const auto file = tmp.file("f.bin", noiseBytes(5 * ParallelDeflate::kBlockSize, 2));
    ParallelDeflate d(6);
    ASSERT_TRUE(d.open(file, 5 * ParallelDeflate::kBlockSize));
    char buf[1000];
    EXPECT_GT(d.read(buf, sizeof buf), 0);
    d.close();
    EXPECT_FALSE(d.open(tmp.path() / "missing", 10));
}

} // namespace
} // namespace zarvo
