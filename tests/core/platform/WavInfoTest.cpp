/*
 * Checks the playing time worked out from a wave file's header, on files put together byte by
 * byte. The helpers nest: le16 and le32 write numbers low byte first, fmtChunk uses them for the
 * format, and wave wraps the chunks in the RIFF header. A file without a usable format and data
 * size gives no duration.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "TempDir.h"
#include "platform/WavInfo.h"

using namespace zarvo;

namespace {

std::string le32(uint32_t v)
{
    return std::string{char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff), char(v >> 24 & 0xff)};
}

std::string le16(uint16_t v)
{
    return std::string{char(v & 0xff), char(v >> 8 & 0xff)};
}

std::string fmtChunk(uint32_t rate, uint16_t channels, uint16_t bits)
{
    const uint16_t align = uint16_t(channels * bits / 8);
    return "fmt " + le32(16) + le16(1) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits);
}

std::string wave(const std::string& chunks)
{
    // The RIFF size counts the four bytes of "WAVE" and the chunks, not the eight bytes before
    // them.
    return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

struct WavCase {
    const char* name;
    std::string bytes;
    std::optional<int> ms;
};

} // namespace

TEST(WavInfo, DurationFromTheHeader)
{
    // The stereo case declares 88200 data bytes but holds none, so the time comes from the
    // declared size: 44100 * 4 is 176400 bytes a second, hence 500 ms. The LIST size of 3 leaves
    // out the pad byte, which must be skipped to find "fmt ". The cut at 20 bytes falls right
    // after the fmt chunk's own header.
    const WavCase cases[] = {
        {"one second 8-bit mono", wave(fmtChunk(11025, 1, 8) + "data" + le32(11025) + std::string(11025, '\x80')),
         1000},
        {"half a second 16-bit stereo", wave(fmtChunk(44100, 2, 16) + "data" + le32(88200)), 500},
        {"a chunk before fmt, odd size padded",
         wave("LIST" + le32(3) + "abc" + std::string(1, '\0') + fmtChunk(8000, 1, 8) + "data" + le32(2000)), 250},
        {"no data chunk", wave(fmtChunk(8000, 1, 8)), std::nullopt},
        {"data before fmt", wave("data" + le32(100) + std::string(100, 'x') + fmtChunk(8000, 1, 8)), std::nullopt},
        {"not a wave file", "plain text, no RIFF header at all", std::nullopt},
        {"cut inside the header", wave(fmtChunk(8000, 1, 8)).substr(0, 20), std::nullopt},
        {"empty", "", std::nullopt},
    };
    TempDir dir;
    for (const WavCase& c : cases)
        EXPECT_EQ(wavDurationMs(dir.file("sound.wav", c.bytes)), c.ms) << c.name;
    EXPECT_EQ(wavDurationMs(dir.path() / "missing.wav"), std::nullopt);
}

TEST(WavInfo, ProgramSoundsAreShortReadableClips)
{
    for (const char* name : {"whoosh.wav", "type.wav", "rip.wav", "thunder.wav"}) {
        const auto ms = wavDurationMs(std::filesystem::path(ZARVO_PROGRAM_DIR) / name);
        ASSERT_TRUE(ms.has_value()) << name;
        EXPECT_GT(*ms, 0) << name;
        EXPECT_LT(*ms, 5000) << name;
    }
}
