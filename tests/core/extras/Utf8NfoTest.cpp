/*
 * Checks the test that tells a UTF-8 nfo from one in another encoding: the whole text must be
 * well-formed UTF-8 and hold at least one character beyond ASCII. Plain ASCII and empty text
 * therefore give false.
 */
#include "extras/Utf8Nfo.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

TEST(Utf8Nfo, OnlyWellFormedUtf8BeyondAsciiCounts)
{
    // The limits are tried from both sides: F4 8F BF BF is U+10FFFF and passes, while F4 90 80 80
    // would be U+110000 and fails. One stray byte spoils the whole text, as the good e acute
    // followed by a lone DB shows.
    const struct {
        const char* what;
        std::string bytes;
        bool utf8;
    } cases[] = {
        {"empty", "", false},
        {"plain ASCII", "Demo nfo\r\n", false},
        {"2-byte e acute", "caf\xC3\xA9\r\n", true},
        {"3-byte full block", "\xE2\x96\x88\xE2\x96\x88 nfo", true},
        {"4-byte emoji", "\xF0\x9F\x98\x80", true},
        {"highest code point U+10FFFF", "\xF4\x8F\xBF\xBF", true},
        {"a byte order mark", "\xEF\xBB\xBFnfo", true},
        {"last before the surrogates U+D7FF", "\xED\x9F\xBF", true},
        {"overlong slash in 2 bytes", "\xC0\xAF", false},
        {"overlong in 3 bytes", "\xE0\x80\xAF", false},
        {"overlong in 4 bytes", "\xF0\x8F\xBF\xBF", false},
        {"surrogate U+D800", "\xED\xA0\x80", false},
        {"above U+10FFFF", "\xF4\x90\x80\x80", false},
        {"lead byte F5", "\xF5\x80\x80\x80", false},
        {"truncated at the end", "caf\xC3", false},
        {"truncated before ASCII", "\xE2\x96 nfo", false},
        {"lone continuation byte", "\x80nfo", false},
        {"CP437 blocks", "\xDB\xDB\xB0\xB1\xB2 nfo", false},
        // A full block before light shade is also U+06F0 in UTF-8: a short
        // run of CP437 can be well-formed UTF-8, and counts as such.
        {"CP437 full block, light shade", "\xDB\xB0", true},
        {"CP437 box corners", "\xC9\xCD\xBB nfo\r\n", false},
        {"UTF-8 then a CP437 block", "caf\xC3\xA9 \xDB", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsUtf8BeyondAscii(c.bytes), c.utf8) << c.what;
}

} // namespace
