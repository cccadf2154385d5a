/*
 * Checks that Cp437ToUnicode maps high bytes to their block, box and letter characters and passes
 * ASCII through.
 */
#include "extras/Cp437.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

TEST(Cp437, BlocksAndBoxesAboveAsciiThatStaysAsItIs)
{
    const struct {
        unsigned char byte;
        char32_t shown;
    } cases[] = {
        {0xB0, U'\u2591'}, {0xB2, U'\u2593'}, {0xDB, U'\u2588'}, {0xDC, U'\u2584'}, {0xDF, U'\u2580'},
        {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xBC, U'\u255D'}, {0xB3, U'\u2502'}, {0x80, U'\u00C7'},
        {0xE1, U'\u00DF'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Cp437ToUnicode(std::string(1, char(c.byte))), std::u32string(1, c.shown)) << int(c.byte);

    // The range starts at 0, so NUL and the other control characters must come through unchanged
    // too, not turn into the pictures code page 437 has for them.
    std::string ascii;
    for (int b = 0; b < 0x80; ++b)
        ascii.push_back(char(b));
    EXPECT_EQ(Cp437ToUnicode(ascii), std::u32string(ascii.begin(), ascii.end()));
    EXPECT_EQ(Cp437ToUnicode("\xDB\xDB nfo\r\n"), U"\u2588\u2588 nfo\r\n");
}

} // namespace
