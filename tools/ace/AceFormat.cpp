/*
 * Computes the archiver's checksum and lays out the bytes of its two block headers. Each encoder
 * appends its fields to a body string through the put helpers, low byte first, and withBlockPrefix
 * then sets the body's checksum and size in front. The two size functions give the same lengths
 * without building a header, so they must change together with the encoders. The CRC tables are
 * the only shared state and stay constant once built.
 */
#include "AceFormat.h"

#include <array>

namespace ace {
namespace {

using Tables = std::array<std::array<std::uint32_t, 256>, 8>;

// Slice-by-8 tables: table[k][b] is the CRC of byte b followed by k zero bytes.
Tables makeTables()
{
    Tables t{};
    for (std::uint32_t b = 0; b < 256; ++b) {
        std::uint32_t c = b;
        for (int bit = 0; bit < 8; ++bit)
            c = (c & 1u) ? (c >> 1) ^ 0xEDB88320u : c >> 1;
        t[0][b] = c;
    }
    // One more zero byte is one more table step, so row k follows from row k - 1. Row 0 has to be
    // complete first, because it is read at other bytes than b.
    for (std::uint32_t b = 0; b < 256; ++b)
        for (std::size_t k = 1; k < 8; ++k)
            t[k][b] = (t[k - 1][b] >> 8) ^ t[0][t[k - 1][b] & 0xFFu];
    return t;
}

const Tables& tables()
{
    static const Tables t = makeTables();
    return t;
}

void put8(std::string& out, std::uint8_t v)
{
    out.push_back(static_cast<char>(v));
}
void put16(std::string& out, std::uint16_t v)
{
    put8(out, static_cast<std::uint8_t>(v));
    put8(out, static_cast<std::uint8_t>(v >> 8));
}
void put32(std::string& out, std::uint32_t v)
{
    put16(out, static_cast<std::uint16_t>(v));
    put16(out, static_cast<std::uint16_t>(v >> 16));
}

// A block is its CRC-16 and size, then the body the two describe.
std::string withBlockPrefix(const std::string& body)
{
    std::string block;
    block.reserve(body.size() + 4);
    // The checksum covers the body only, not these four bytes. The size field has 16 bits; a name
    // of kMaxNameBytes gives 31 + 512 + 4 = 547, well inside it.
    put16(block, static_cast<std::uint16_t>(Crc32::of(body.data(), body.size()) & 0xFFFFu));
    put16(block, static_cast<std::uint16_t>(body.size()));
    block += body;
    return block;
}

constexpr std::uint8_t kTypeMain = 0;
constexpr std::uint8_t kTypeFile = 1;
constexpr std::uint8_t kVersionToExtract = 10; // stored data needs nothing newer
constexpr std::uint8_t kVersionCreated = 20;
constexpr std::uint8_t kHostWin32 = 2; // long names, '\' separators
constexpr std::uint8_t kMethodStored = 0;
// 1 type + 2 flags + 7 signature + 4 single bytes + 4 time + 8 reserved + 1 = 27; a changed field
// must change this too.
constexpr std::size_t kMainBodySize = 27;
constexpr std::size_t kFileBodyFixedSize = 31;
// Debian's unace wants four bytes beyond the name before it accepts a file block.
constexpr std::size_t kFileBodyTrailer = 4;

} // namespace

std::uint32_t Crc32::update(std::uint32_t crc, const void* data, std::size_t size)
{
    const auto& t = tables();
    const auto* p = static_cast<const unsigned char*>(data);
    while (size >= 8) {
        // The running CRC is mixed into the first four bytes. Putting them together by shifts
        // gives the same value on any byte order and alignment.
        const std::uint32_t lo = crc ^ (std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                                        std::uint32_t(p[3]) << 24);
        crc = t[7][lo & 0xFF] ^ t[6][(lo >> 8) & 0xFF] ^ t[5][(lo >> 16) & 0xFF] ^ t[4][lo >> 24] ^ t[3][p[4]] ^
              t[2][p[5]] ^ t[1][p[6]] ^ t[0][p[7]];
        p += 8;
        size -= 8;
    }
    while (size--)
        crc = (crc >> 8) ^ t[0][(crc ^ *p++) & 0xFF];
    // Left uninverted, the result can be passed back in as crc to go on with the next piece of
    // data.
    return crc;
}

std::string encodeMainHeader(const MainHeaderFields& fields)
{
    std::string body;
    body.reserve(kMainBodySize);
    put8(body, kTypeMain);
    put16(body, fields.multiVolume ? kFlagMultiVolume : 0);
    body += "**ACE**";
    put8(body, kVersionToExtract);
    put8(body, kVersionCreated);
    put8(body, kHostWin32);
    put8(body, fields.volumeNumber);
    put32(body, fields.dosTime);
    body.append(8, '\0'); // reserved
    put8(body, 0);        // no authenticity string
    return withBlockPrefix(body);
}

std::string encodeFileHeader(const FileHeaderFields& fields)
{
    std::string body;
    body.reserve(kFileBodyFixedSize + fields.name.size() + kFileBodyTrailer);
    put8(body, kTypeFile);
    put16(body, static_cast<std::uint16_t>(kFlagAddSize | fields.extraFlags));
    put32(body, fields.packedSize);
    put32(body, fields.originalSize);
    put32(body, fields.dosTime);
    put32(body, fields.attributes);
    put32(body, fields.crc);
    put8(body, kMethodStored);
    put8(body, 0);  // quality
    put16(body, 0); // decompression parameters
    put16(body, 0); // reserved
    // Counts the name alone; the trailing zero bytes show only in the block size.
    put16(body, static_cast<std::uint16_t>(fields.name.size()));
    body += fields.name;
    body.append(kFileBodyTrailer, '\0');
    return withBlockPrefix(body);
}

std::size_t mainHeaderSize()
{
    return 4 + kMainBodySize;
}

std::size_t fileHeaderSize(std::size_t nameBytes)
{
    return 4 + kFileBodyFixedSize + nameBytes + kFileBodyTrailer;
}

} // namespace ace
