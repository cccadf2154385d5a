/*
 * Checks that OneLine joins a text of several lines: a run of carriage returns and line feeds
 * becomes one space, and a break at the end leaves nothing.
 */
#include "job/Outcome.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

TEST(OneLine, LineBreaksBetweenWordsBecomeOneSpace)
{
    const struct {
        std::string text, line;
    } cases[] = {
        {"Zarvo32 can not be run from\r\na root directory", "Zarvo32 can not be run from a root directory"},
        {"one\rtwo\nthree\r\n\r\nfour", "one two three four"},
        {"ends with a break\r\n", "ends with a break"},
        {"no break", "no break"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(OneLine(c.text), c.line) << c.text;
}

} // namespace
