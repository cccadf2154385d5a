#include "zip/DeflateBlock.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <memory>

namespace zarvo {

namespace {

constexpr int kQuickLevel = 1;
constexpr int kMostLevel = 12;
// What is sampled of a block, and how many samples, spread over it.
constexpr size_t kSampleSize = 16 * 1024;
constexpr size_t kSamples = 4;
// A sample shrinks when the quick level saves at least 1 byte in 100 of
// it: compressed data saves less (what the zip's level would win on it
// is far below a thousandth of a release), text and code far more.
constexpr size_t kSampleSavingDivisor = 100;
constexpr size_t kMostStored = 65535;
// libdeflate passes the smallest inputs through as stored blocks without
// trying (up to 31 bytes at level 6, 19 at level 9); zlib tries them at the
// same level.
constexpr size_t kPassedThroughBelow = 64;
constexpr int kZlibMostLevel = 9;
constexpr size_t kWalkOutput = 64 * 1024;
// The empty stored block that ends a piece on a byte boundary: its 3 header
// bits (not final, type 00), at most one byte of them and their padding,
// then LEN 0 and NLEN 0xFFFF.
constexpr unsigned char kEmptyStoredLengths[] = {0x00, 0x00, 0xFF, 0xFF};

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};
using Compressor = std::unique_ptr<libdeflate_compressor, CompressorDeleter>;

// A compressor per level and thread: making one costs more than a small block.
libdeflate_compressor* compressorFor(int level)
{
    thread_local std::array<Compressor, kMostLevel + 1> compressors;
    level = std::clamp(level, 0, kMostLevel);
    auto& c = compressors[static_cast<size_t>(level)];
    if (!c)
        c.reset(libdeflate_alloc_compressor(level));
    return c.get();
}

void appendStored(const unsigned char* data, size_t size, bool last, std::vector<unsigned char>& out)
{
    size_t done = 0;
    do {
        const size_t n = std::min(kMostStored, size - done);
        const bool final = last && done + n == size;
        const unsigned char header[] = {static_cast<unsigned char>(final ? 1 : 0), static_cast<unsigned char>(n & 0xFF),
                                        static_cast<unsigned char>(n >> 8), static_cast<unsigned char>(~n & 0xFF),
                                        static_cast<unsigned char>((~n >> 8) & 0xFF)};
        out.insert(out.end(), std::begin(header), std::end(header));
        out.insert(out.end(), data + done, data + done + n);
        done += n;
    } while (done < size);
}

// A tiny block as a raw deflate stream of its own, ended (the last).
bool deflateWithZlib(const unsigned char* data, size_t size, int level, std::vector<unsigned char>& out)
{
    z_stream z{};
    if (deflateInit2(&z, std::clamp(level, 0, kZlibMostLevel), Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return false;
    out.resize(deflateBound(&z, static_cast<uLong>(size)));
    z.next_in = const_cast<unsigned char*>(data);
    z.avail_in = static_cast<uInt>(size);
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const bool done = deflate(&z, Z_FINISH) == Z_STREAM_END;
    out.resize(z.total_out);
    deflateEnd(&z);
    return done;
}

// Walks the deflate blocks of a whole stream with zlib (as gzjoin does)
// to clear the final bit of its last block, then ends it on a byte boundary
// with an empty stored block. False when the stream does not inflate to
// exactly `size` bytes using all of it.
bool makeJoinable(std::vector<unsigned char>& piece, size_t size)
{
    // What the walk inflates is not kept: zlib keeps its own window.
    std::vector<unsigned char> scratch(kWalkOutput);
    z_stream z{};
    if (inflateInit2(&z, -15) != Z_OK)
        return false;
    z.next_in = piece.data();
    z.avail_in = static_cast<uInt>(piece.size());
    z.next_out = scratch.data();
    z.avail_out = static_cast<uInt>(scratch.size());
    // Where the header of the block being decoded begins: its final bit.
    size_t headerByte = 0;
    unsigned headerBit = 1;
    // The bits left unused in the last byte once the final block has ended.
    int unused = -1;
    int r = Z_OK;
    while (r == Z_OK) {
        if (z.avail_out == 0) {
            z.next_out = scratch.data();
            z.avail_out = static_cast<uInt>(scratch.size());
        }
        r = inflate(&z, Z_BLOCK);
        if (r != Z_OK || (z.data_type & 128) == 0)
            continue;
        const unsigned bits = static_cast<unsigned>(z.data_type & 7);
        if ((z.data_type & 64) != 0) {
            unused = static_cast<int>(bits);
            continue;
        }
        const size_t at = static_cast<size_t>(z.next_in - piece.data());
        headerByte = bits != 0 ? at - 1 : at;
        headerBit = bits != 0 ? 0x100u >> bits : 1u;
    }
    const bool whole = r == Z_STREAM_END && unused >= 0 && z.avail_in == 0 && z.total_out == size &&
                       headerByte < piece.size() && (piece[headerByte] & headerBit) != 0;
    inflateEnd(&z);
    if (!whole)
        return false;
    piece[headerByte] &= static_cast<unsigned char>(~headerBit);
    if (unused != 0)
        piece.back() &= static_cast<unsigned char>(0xFFu >> unused);
    // The empty block's header needs 3 bits; fewer are left in the last byte.
    if (unused < 3)
        piece.push_back(0x00);
    piece.insert(piece.end(), std::begin(kEmptyStoredLengths), std::end(kEmptyStoredLengths));
    return true;
}

} // namespace

size_t StoredBlocksSize(size_t size)
{
    constexpr size_t kStoredHeader = 5;
    const size_t blocks = size == 0 ? 1 : (size + kMostStored - 1) / kMostStored;
    return size + blocks * kStoredHeader;
}

bool LooksIncompressible(const unsigned char* data, size_t size, SampleLook look)
{
    // A block the sample would take whole is deflated at the zip's level
    // instead: the quick level does not decide for a small file.
    if (size == 0 || (look == SampleLook::Decide && size <= kSampleSize))
        return false;
    libdeflate_compressor* quick = compressorFor(kQuickLevel);
    if (!quick)
        return false;
    const size_t sample = std::min(kSampleSize, size);
    const bool confirm = look == SampleLook::Confirm;
    const size_t samples = size > kSampleSize && !confirm ? kSamples : 1;
    std::vector<unsigned char> out(libdeflate_deflate_compress_bound(quick, sample));
    for (size_t k = 0; k < samples; ++k) {
        const size_t at = confirm ? (size - sample) / 2 : samples == 1 ? 0 : (size - sample) * k / (samples - 1);
        const size_t n = libdeflate_deflate_compress(quick, data + at, sample, out.data(), out.size());
        if (n != 0 && n + sample / kSampleSavingDivisor <= sample)
            return false;
    }
    return true;
}

bool DeflateBlock(const unsigned char* data, size_t size, int level, bool last, std::vector<unsigned char>& out,
                  bool sampledToShrink)
{
    out.clear();
    if (!sampledToShrink && LooksIncompressible(data, size)) {
        appendStored(data, size, last, out);
        return true;
    }
    if (size < kPassedThroughBelow)
        return deflateWithZlib(data, size, level, out) && (last || makeJoinable(out, size));
    libdeflate_compressor* c = compressorFor(level);
    if (!c)
        return false;
    out.resize(libdeflate_deflate_compress_bound(c, size));
    const size_t n = libdeflate_deflate_compress(c, data, size, out.data(), out.size());
    if (n == 0)
        return false;
    out.resize(n);
    return last || makeJoinable(out, size);
}

bool LooksLikeText(const unsigned char* data, size_t size)
{
    // Bytes 0-6, 14-25 and 28-31, as zlib's block list.
    constexpr uint32_t kBinaryBytes = 0xF3FFC07Fu;
    bool textByte = false;
    for (size_t i = 0; i < size; ++i) {
        const unsigned char b = data[i];
        if (b < 32) {
            if ((kBinaryBytes >> b) & 1u)
                return false;
            textByte = textByte || b == 9 || b == 10 || b == 13;
        } else {
            textByte = true;
        }
    }
    return textByte;
}

} // namespace zarvo
