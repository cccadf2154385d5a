#include "zip/DeflateBlock.h"

#include <gtest/gtest.h>
#include <libdeflate.h>
#include <zlib.h>

#include <string>
#include <vector>

#include "SourceTree.h"
#include "ZipContents.h"

namespace zarvo {
namespace {

const unsigned char* bytesOf(const std::string& s)
{
    return reinterpret_cast<const unsigned char*>(s.data());
}

// Raw inflate with zlib: the bytes, or "(bad stream)" unless it ends in a
// final block exactly at its end; with `final` false it must instead stop
// on a byte boundary after a block that is not final.
std::string inflateWithZlib(const std::vector<unsigned char>& stream, bool final)
{
    z_stream z{};
    inflateInit2(&z, -15);
    std::string out;
    char buf[65536];
    z.next_in = const_cast<unsigned char*>(stream.data());
    z.avail_in = static_cast<uInt>(stream.size());
    int r = Z_OK;
    while (r == Z_OK && (z.avail_in > 0 || final)) {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        r = inflate(&z, Z_NO_FLUSH);
        out.append(buf, sizeof buf - z.avail_out);
    }
    const bool ok = final ? r == Z_STREAM_END && z.avail_in == 0
                          : (r == Z_OK || r == Z_BUF_ERROR) && z.avail_in == 0 && (z.data_type & 0xC7) == 128;
    inflateEnd(&z);
    return ok ? out : "(bad stream)";
}

// Text of many short lines and some noise: libdeflate makes several blocks
// of each piece, fixed, dynamic and stored, ending on every bit position.
std::string mixedBytes(size_t size, uint32_t seed)
{
    std::string s;
    for (int i = 0; s.size() < size; ++i)
        s += i % 40 == 3 ? noiseBytes(100 + i % 400, seed + i)
                         : "Disk " + std::to_string(i * seed % 1013) + " of 12\r\n";
    s.resize(size);
    return s;
}

// Pieces of many sizes joined in order are one stream that zlib inflates to
// the whole, and libdeflate too; each piece but the last alone inflates to
// its bytes without a final block.
TEST(DeflateBlock, PiecesOfAnySizeJoinIntoOneStream)
{
    libdeflate_decompressor* d = libdeflate_alloc_decompressor();
    for (int level : {6, 9}) {
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            SCOPED_TRACE("level " + std::to_string(level) + " seed " + std::to_string(seed));
            std::string whole;
            std::vector<unsigned char> stream;
            const int pieces = 1 + static_cast<int>(seed % 5);
            for (int p = 0; p < pieces; ++p) {
                const bool last = p + 1 == pieces;
                const std::string bytes = mixedBytes(1 + (seed * 7919 + p * 104729) % 150000, seed + p);
                std::vector<unsigned char> piece;
                ASSERT_TRUE(DeflateBlock(bytesOf(bytes), bytes.size(), level, last, piece));
                EXPECT_EQ(inflateWithZlib(piece, last), bytes) << "piece " << p;
                whole += bytes;
                stream.insert(stream.end(), piece.begin(), piece.end());
            }
            EXPECT_EQ(inflateWithZlib(stream, true), whole);
            std::string out(whole.size(), '\0');
            size_t in = 0, produced = 0;
            EXPECT_EQ(libdeflate_deflate_decompress_ex(d, stream.data(), stream.size(), out.data(), out.size(), &in,
                                                       &produced),
                      LIBDEFLATE_SUCCESS);
            EXPECT_EQ(in, stream.size());
            EXPECT_EQ(out.substr(0, produced), whole);
        }
    }
    libdeflate_free_decompressor(d);
}

// Noise is written as stored blocks of at most 65,535 bytes, without the
// matcher (bench_zipstage shows the time); text, and noise with some text
// in a sample, are deflated.
TEST(DeflateBlock, WhatCannotShrinkIsStoredWithoutTheMatcher)
{
    const size_t size = 1024 * 1024;
    const std::string noise = noiseBytes(size, 3);
    EXPECT_TRUE(LooksIncompressible(bytesOf(noise), noise.size()));
    std::vector<unsigned char> piece;
    ASSERT_TRUE(DeflateBlock(bytesOf(noise), noise.size(), 9, false, piece));
    const size_t storedBlocks = (size + 65534) / 65535;
    EXPECT_EQ(piece.size(), size + 5 * storedBlocks);
    for (size_t k = 0, at = 0; k < storedBlocks; ++k) {
        EXPECT_EQ(piece[at], 0) << "type 00, not final";
        at += 5 + std::min<size_t>(65535, size - k * 65535);
    }
    EXPECT_EQ(inflateWithZlib(piece, false), noise);
    // The size a block left out would have had, for any length.
    for (const size_t n : {size_t{16385}, size_t{65535}, size_t{65536}, size}) {
        ASSERT_TRUE(DeflateBlock(bytesOf(noise), n, 6, false, piece));
        EXPECT_EQ(StoredBlocksSize(n), piece.size()) << n;
    }
    const std::string text = mixedBytes(size, 5);
    ASSERT_TRUE(DeflateBlock(bytesOf(text), text.size(), 9, true, piece));
    EXPECT_LT(piece.size(), text.size() / 2);

    const std::string cases[] = {text, std::string(size, '\0'), noise.substr(0, size / 2) + text.substr(0, size / 2),
                                 noise.substr(0, size - 20000) + text.substr(0, 20000), text.substr(0, 2000)};
    for (const auto& c : cases)
        EXPECT_FALSE(LooksIncompressible(bytesOf(c), c.size())) << c.size();
    // No larger than one sample: deflated at the zip's level, not sampled;
    // the rest of a file that did not shrink is still confirmed.
    EXPECT_FALSE(LooksIncompressible(bytesOf(noise), 100));
    EXPECT_FALSE(LooksIncompressible(bytesOf(noise), 16384));
    EXPECT_TRUE(LooksIncompressible(bytesOf(noise), 16385));
    EXPECT_TRUE(LooksIncompressible(bytesOf(noise), 100, SampleLook::Confirm));
}

// A small block shrinks whenever deflate at the zip's level shrinks it
// (libdeflate alone passes the smallest through as they are), and joins
// like any other piece.
TEST(DeflateBlock, ASmallBlockShrinksAsDeflateAtItsLevelDoes)
{
    for (int level : {6, 9}) {
        for (const size_t size : {1, 2, 3, 10, 19, 20, 31, 32, 51, 52, 63, 64, 100, 1000}) {
            for (const std::string& bytes : {std::string(size, 'a'), mixedBytes(size, 3), noiseBytes(size, 4)}) {
                SCOPED_TRACE("level " + std::to_string(level) + ", " + std::to_string(size) + " bytes from " +
                             std::to_string(static_cast<unsigned char>(bytes[0])));
                std::vector<unsigned char> piece;
                ASSERT_TRUE(DeflateBlock(bytesOf(bytes), size, level, true, piece));
                EXPECT_EQ(inflateWithZlib(piece, true), bytes);
                EXPECT_EQ(piece.size() < size, ZlibDeflatedSize(bytes, level) < size);
                ASSERT_TRUE(DeflateBlock(bytesOf(bytes), size, level, false, piece));
                EXPECT_EQ(inflateWithZlib(piece, false), bytes) << "not the last";
            }
        }
    }
}

TEST(DeflateBlock, TextIsDecidedAsZlibDoes)
{
    const struct {
        std::string bytes;
        bool text;
    } cases[] = {
        {"", false},
        {"plain line\r\n", true},
        {"\t", true},
        {std::string("\x1B[1;31m\xDB\xB2 art", 13), true}, // escapes and 8-bit bytes are text
        {std::string("\x0C\x0B\x08", 3) + "x", true},      // form feed, tab 11, backspace: allowed
        {std::string("\x0C\x0B", 2), false},               // allowed, but nothing that makes text
        {std::string("text\0more", 9), false},
        {"text \x1F", false},
        {"text \x0E", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LooksLikeText(bytesOf(c.bytes), c.bytes.size()), c.text) << testing::PrintToString(c.bytes);
}

} // namespace
} // namespace zarvo
