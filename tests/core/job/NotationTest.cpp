/*
 * Checks the small conversions between numbers, truth values and text, mostly at their edges:
 * signs, blanks, broken exponents, halves and widths.
 */
#include <gtest/gtest.h>

#include "job/Notation.h"

using namespace zarvo;

TEST(Notation, NumberTextHasLeadingSpaceForZeroAndAbove)
{
    EXPECT_EQ(numberText(3), " 3");
    EXPECT_EQ(numberText(0), " 0");
    EXPECT_EQ(numberText(-1), "-1");
}

TEST(Notation, LeadingNumberReadsTheNumericPrefix)
{
    struct Case {
        const char* text;
        double value;
    };
    // Reading stops at the first character that no longer fits, and an unfinished exponent is
    // dropped: "2e+" gives 2 and "1.5e1.5" is read as 1.5e1, so 15. D works as an exponent mark
    // like E.
    const Case cases[] = {
        {"12abc", 12}, {"  7", 7}, {"abc", 0},      {"", 0},        {"00", 0},   {"-3", -3},   {"2.5x", 2.5},
        {"1e2", 100},  {"1e", 1},  {".5", 0.5},     {"+4", 4},      {"\t 3", 3}, {"1d2", 100}, {"1D-2", 0.01},
        {"1E+2", 100}, {"2e+", 2}, {"2e-x", 2},     {"-.5", -0.5},  {".", 0},    {"-", 0},     {"3.", 3},
        {".e5", 0},    {"- 3", 0}, {"1.5e1.5", 15}, {"1e2e3", 100}, {"4 5", 4},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(leadingNumber(c.text), c.value) << c.text;
}

TEST(Notation, TextToBoolTakesTheTwoWordsAndWholeNumbersOnly)
{
    // Blanks are allowed around a number but not after a word. Twenty nines don't fit in 64 bits
    // and still give true, so an overflow must not turn into no value.
    const struct {
        const char* text;
        std::optional<bool> value;
    } cases[] = {
        {"True", true}, {"False", false}, {"0", false},  {"-1", true},  {"+2", true},
        {" 1", true},   {" 0 ", false},   {"007", true}, {"-0", false}, {"99999999999999999999", true},
        {"nan", {}},    {"inf", {}},      {"-inf", {}},  {"0x10", {}},  {"1.5", {}},
        {"1e3", {}},    {"1.", {}},       {"", {}},      {" ", {}},     {"-", {}},
        {"true", {}},   {"Yes", {}},      {"1 2", {}},   {"True ", {}}, {"1x", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(textToBool(c.text), c.value) << '"' << c.text << '"';
}

TEST(Notation, RoundsHalvesToEven)
{
    // A tie goes to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(roundHalfEven(2.5), 2);
    EXPECT_EQ(roundHalfEven(3.5), 4);
    EXPECT_EQ(roundHalfEven(2.6), 3);
}

TEST(Notation, ThousandsAndPadding)
{
    EXPECT_EQ(thousands(0), "0");
    EXPECT_EQ(thousands(999), "999");
    EXPECT_EQ(thousands(1000), "1,000");
    EXPECT_EQ(thousands(652345344), "652,345,344");
    EXPECT_EQ(zeroPadded(3, 2), "03");
    // The width is a minimum: a longer number is never cut.
    EXPECT_EQ(zeroPadded(100, 2), "100");
    EXPECT_EQ(zeroPadded(12, 3), "012");
}
