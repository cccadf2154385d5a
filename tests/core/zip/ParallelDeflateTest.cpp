/*
 * Deflates files block by block on a worker pool and checks that the blocks, taken in order, form
 * one raw deflate stream of the whole file. The tests open a file, start a ParallelDeflate on it
 * and call next until allTaken, treating null as a wait that ran out. Output, CRCs and sizes are
 * joined from the blocks and compared with what zlib makes of the source bytes. Other cases cover
 * blocks left out as incompressible, files that shrink after opening, and a stop halfway.
 */
#include "zip/ParallelDeflate.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include "SourceTree.h"
#include "TempDir.h"
#include "platform/TextFile.h"
#include "zip/DeflateBlock.h"

namespace zarvo {
namespace {

using std::chrono::milliseconds;

// Window bits of -15 select raw deflate, without a zlib header or checksum. A stream cut short
// ends the loop too: with no input left inflate returns Z_BUF_ERROR, and the check for
// Z_STREAM_END then reports it.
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

struct Deflated {
    std::string stream;
    uint32_t crc = 0;
    uint64_t inputBytes = 0;
    size_t blocks = 0;
};

// Takes every block and joins the results as a zip writer would. The file handle is handed over as
// a shared pointer, so this function keeps none of its own.
Deflated deflateFile(const std::filesystem::path& file, WorkerPool& pool, int level)
{
    Deflated d;
    // This is zlib's starting value for no bytes, so an empty file ends with the right CRC.
    d.crc = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
    ParallelDeflate deflate(pool, level);
    deflate.start(std::make_shared<const ReadOnlyFile>(file));
    while (!deflate.allTaken()) {
        // Null while blocks remain only means that none was ready within the second, so the loop
        // asks again.
        const auto block = deflate.next(milliseconds(1000));
        if (!block)
            continue;
        EXPECT_FALSE(block->failed);
        EXPECT_EQ(block->inputOffset, d.inputBytes) << "blocks come in order";
        d.stream.append(block->output.begin(), block->output.end());
        // Each block's CRC covers that block alone. Combining needs the length of the second part,
        // here the uncompressed size; the size of the output would give a wrong CRC.
        d.crc = static_cast<uint32_t>(crc32_combine(d.crc, block->crc, static_cast<z_off_t>(block->inputSize)));
        d.inputBytes += block->inputSize;
        // The last mark and allTaken must turn true at the same block: a caller relies on one to
        // end the stream and on the other to end its loop.
        EXPECT_EQ(block->last, deflate.allTaken());
        ++d.blocks;
    }
    EXPECT_EQ(deflate.next(milliseconds(1)), nullptr) << "nothing after the last block";
    return d;
}

// Small and large blocks, text and noise (stored blocks), at both levels.
TEST(ParallelDeflate, BlocksJoinIntoOneStreamOfTheWholeFile)
{
    TempDir tmp;
    WorkerPool pool(4);
    constexpr size_t S = ParallelDeflate::kSmallBlockSize;
    constexpr size_t L = ParallelDeflate::kLargeBlockSize;
    constexpr size_t Large = ParallelDeflate::kLargeFileSize;
    std::string text;
    while (text.size() < Large + L + 1)
        text += "line " + std::to_string(text.size() % 977) + " of the demo release\r\n";
    // The sizes sit on and beside the limits: nothing, one byte, one off a block either way, a
    // last block that is half full, and the size from which large blocks are used.
    const struct {
        size_t size;
        size_t blockSize;
    } cases[] = {{0, S},      {1, S},     {S - 1, S},        {S, S}, {S + 1, S}, {3 * S + S / 2, S},
                 {40 * S, S}, {Large, L}, {Large + L + 1, L}};
    for (int level : {6, 9}) {
        for (const auto& c : cases) {
            for (bool noise : {false, true}) {
                SCOPED_TRACE(std::to_string(c.size) + (noise ? " noise" : " text") + " level " + std::to_string(level));
                if (level == 9 && c.size >= Large && !noise)
                    continue; // level 9 of 17 MB of text adds time, not a case
                const std::string bytes = noise ? noiseBytes(c.size, 5) : text.substr(0, c.size);
                const auto file = tmp.file("f.bin", bytes);
                const Deflated d = deflateFile(file, pool, level);
                EXPECT_EQ(inflateRaw(d.stream), bytes);
                EXPECT_EQ(d.crc, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes.data()),
                                                             static_cast<uInt>(bytes.size()))));
                EXPECT_EQ(d.inputBytes, c.size);
                EXPECT_EQ(ParallelDeflate::BlockSizeFor(c.size), c.blockSize);
                // The block count is rounded up: S + 1 bytes give 2 blocks and 3.5 S give 4. An
                // empty file still gives one, because the stream needs a final block.
                EXPECT_EQ(d.blocks, std::max<size_t>(1, (c.size + c.blockSize - 1) / c.blockSize));
                // Text of 0 or 1 bytes could never pass, as a quarter of its size is 0, so the
                // ratio is asked only of text longer than one small block.
                if (!noise && c.size > S) {
                    EXPECT_LT(d.stream.size(), c.size / 4);
                }
            }
        }
    }
}

// A character for a block taken: f failed, x left out (and counted as
// stored), t deflated to far less, s no smaller than its input.
char blockKind(const ParallelDeflate::Block& block)
{
    if (block.failed)
        return 'f';
    if (block.leftOut) {
        EXPECT_TRUE(block.output.empty());
        EXPECT_EQ(block.deflatedSize(), StoredBlocksSize(block.inputSize));
        return 'x';
    }
    if (block.output.size() < block.inputSize / 4)
        return 't';
    // Noise in stored blocks comes out slightly larger than its input because of the block
    // headers, hence 's'. A '?' stands in no expected string, so a block that shrinks only a
    // little fails the test.
    return block.output.size() >= block.inputSize ? 's' : '?';
}

// With mayLeaveOut, the first block decides for all that run beside it:
// noise leaves every block out, also those taken while the first was
// still being sampled; after a first block that shrinks none is left out;
// after one that does not, a block that shrinks is deflated. A first block
// that cannot be read holds no other block up.
TEST(ParallelDeflate, TheFirstBlockDecidesWhichBlocksAreLeftOut)
{
    TempDir tmp;
    WorkerPool pool(8);
    constexpr size_t S = ParallelDeflate::kSmallBlockSize;
    std::string text;
    while (text.size() < 4 * S)
        text += "line " + std::to_string(text.size() % 977) + " of the demo release\r\n";
    const std::string noise = noiseBytes(40 * S, 3);
    // A character a block, as blockKind names it; s: deflated in full, and
    // no smaller.
    const struct {
        const char* what;
        std::string bytes;
        std::string blocks;
    } cases[] = {
        {"noise", noise, std::string(40, 'x')},
        {"text, then noise", text.substr(0, S) + noise.substr(0, 3 * S), "tsss"},
        {"noise, then text", noise.substr(0, S) + text.substr(0, 2 * S) + noise.substr(0, S), "xttx"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = tmp.file("f.bin", c.bytes);
        ParallelDeflate deflate(pool, 6);
        // The second argument lets blocks be left out. In "xttx" the first noise block permits it,
        // the two text blocks are deflated all the same, and the last noise block is left out
        // again.
        deflate.start(std::make_shared<const ReadOnlyFile>(file), true);
        std::string blocks;
        while (!deflate.allTaken())
            if (const auto block = deflate.next(milliseconds(1000)))
                blocks += blockKind(*block);
        EXPECT_EQ(blocks, c.blocks);
    }

    const auto file = tmp.file("f.bin", noise);
    // The file is opened at its full 40 blocks and cut to 10 bytes afterwards, so even the first
    // block cannot be read in full. All 40 must still arrive, each marked failed, or the loop
    // below would never end.
    auto opened = std::make_shared<const ReadOnlyFile>(file);
    std::filesystem::resize_file(file, 10);
    ParallelDeflate deflate(pool, 6);
    deflate.start(opened, true);
    size_t failed = 0;
    while (!deflate.allTaken())
        if (const auto block = deflate.next(milliseconds(1000)))
            failed += block->failed ? 1 : 0;
    EXPECT_EQ(failed, 40u);
}

TEST(ParallelDeflate, AFileThatGotShorterFailsItsBlock)
{
    TempDir tmp;
    WorkerPool pool(2);
    const auto file = tmp.file("f.bin", noiseBytes(5 * ParallelDeflate::kSmallBlockSize, 2));
    auto opened = std::make_shared<const ReadOnlyFile>(file);
    // Blocks 0 and 1 are still whole, block 2 has only 10 bytes left and blocks 3 and 4 have none.
    // A partly readable block therefore counts as failed, and the blocks before it stay good.
    std::filesystem::resize_file(file, 2 * ParallelDeflate::kSmallBlockSize + 10);
    ParallelDeflate deflate(pool, 6);
    deflate.start(opened);
    std::vector<bool> failed;
    while (!deflate.allTaken())
        if (const auto block = deflate.next(milliseconds(1000)))
            failed.push_back(block->failed);
    EXPECT_EQ(failed, (std::vector<bool>{false, false, true, true, true}));
}

TEST(ParallelDeflate, StopsInTheMiddle)
{
    TempDir tmp;
    // The pool is declared before the deflate that uses it, so it is destroyed after it.
    WorkerPool pool(2);
    const auto file = tmp.file("f.bin", noiseBytes(50 * ParallelDeflate::kSmallBlockSize, 2));
    ParallelDeflate deflate(pool, 6);
    deflate.start(std::make_shared<const ReadOnlyFile>(file));
    std::shared_ptr<const ParallelDeflate::Block> first;
    while (!first)
        first = deflate.next(milliseconds(1000));
    // One of 50 blocks has been taken, so allTaken stays false after the stop. A loop that waits
    // for allTaken alone would not end once stop was called, since next then gives null.
    deflate.stop();
    EXPECT_FALSE(deflate.allTaken());
    EXPECT_EQ(deflate.next(milliseconds(1)), nullptr);
}

} // namespace
} // namespace zarvo
