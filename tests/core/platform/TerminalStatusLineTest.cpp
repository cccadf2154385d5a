#include <gtest/gtest.h>

#include <unistd.h>

#include "Fakes.h"
#include "PseudoTerminal.h"
#include "platform/TerminalStatusLine.h"

using namespace zarvo;

namespace {

TEST(TerminalStatusLine, IsCutToTheColumnsAUtf8SequenceWholeOrNotAtAll)
{
    struct Case {
        const char* text;
        int columns;
        const char* fitted;
    };
    const Case cases[] = {
        {"volume 1", 80, "volume 1"},
        {"volume 1", 8, "volume 1"},
        {"volume 1", 7, "volume "},
        {"volume 1", 0, ""},
        {"volume 1", -3, ""},
        {"", 5, ""},
        {"caf\xC3\xA9 ok", 4, "caf\xC3\xA9"}, // é counts once
        {"caf\xC3\xA9 ok", 3, "caf"},         // and is not split
        {"\xE2\x82\xAC\xE2\x82\xAC", 1, "\xE2\x82\xAC"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.columns));
        EXPECT_EQ(FitToColumns(c.text, c.columns), c.fitted);
    }
}

// The last column stays free: a line that filled it would wrap on some
// terminals. A terminal narrower than the prefix gets what fits of it.
TEST(TerminalStatusLine, RedrawsInPlaceWithThePrefixInAllButTheLastColumn)
{
    struct Case {
        int columns;
        const char* bytes;
    };
    const Case cases[] = {
        {80, "\rzarvo32: volume 14 of ~208, 9 zips named, 0:42\x1b[K"},
        {31, "\rzarvo32: volume 14 of ~208, 9 \x1b[K"},
        {6, "\rzarvo\x1b[K"},
        {1, "\r\x1b[K"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.columns);
        EXPECT_EQ(StatusLineBytes("volume 14 of ~208, 9 zips named, 0:42", c.columns), c.bytes);
    }
}

TEST(TerminalStatusLine, WritesNothingWhereStandardErrorIsNoTerminal)
{
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    FixedClock clock(1998, 9, 5);
    {
        TerminalStatusLine line(clock, pipeEnds[1]);
        EXPECT_FALSE(line.onTerminal());
        line.show("volume 1 of ~3, 0:00");
        clock.advance(TerminalStatusLine::kInterval);
        line.show("volume 2 of ~3, 0:01");
        line.erase();
    }
    ::close(pipeEnds[1]);
    char byte = 0;
    EXPECT_EQ(::read(pipeEnds[0], &byte, 1), 0) << "the pipe got a byte";
    ::close(pipeEnds[0]);
}

// The clock, not the number of calls, decides how often the line is drawn;
// an erased line is drawn again at once by the next show.
TEST(TerminalStatusLine, DrawsAtMostOncePerIntervalAndErasesOnlyWhatItDrew)
{
    PseudoTerminal terminal(40);
    if (!terminal.opened())
        GTEST_SKIP() << terminal.why();
    FixedClock clock(1998, 9, 5);
    TerminalStatusLine line(clock, terminal.terminal());
    ASSERT_TRUE(line.onTerminal());
    line.erase();
    EXPECT_EQ(terminal.written(), "") << "nothing drawn, nothing to erase";

    line.show("volume 1 of ~3, 0:00");
    EXPECT_EQ(terminal.written(), "\rzarvo32: volume 1 of ~3, 0:00\x1b[K");
    clock.advance(TerminalStatusLine::kInterval / 2);
    line.show("volume 2 of ~3, 0:00");
    EXPECT_EQ(terminal.written(), "") << "too soon";
    clock.advance(TerminalStatusLine::kInterval / 2);
    line.show("volume 1 of ~3, 0:00");
    EXPECT_EQ(terminal.written(), "") << "the same text again";
    line.show("volume 2 of ~3, 0:00");
    EXPECT_EQ(terminal.written(), "\rzarvo32: volume 2 of ~3, 0:00\x1b[K");

    line.erase();
    EXPECT_EQ(terminal.written(), "\r\x1b[K");
    line.erase();
    EXPECT_EQ(terminal.written(), "");
    line.show("volume 2 of ~3, 0:00");
    EXPECT_EQ(terminal.written(), "\rzarvo32: volume 2 of ~3, 0:00\x1b[K") << "drawn again at once";
}

// The width is asked for at each draw: a terminal made narrower meanwhile
// gets a line that fits it.
TEST(TerminalStatusLine, FitsTheTerminalsWidthAtEachDraw)
{
    PseudoTerminal terminal(20);
    if (!terminal.opened())
        GTEST_SKIP() << terminal.why();
    FixedClock clock(1998, 9, 5);
    TerminalStatusLine line(clock, terminal.terminal());
    line.show("volume 14 of ~208, 0:42");
    EXPECT_EQ(terminal.written(), "\rzarvo32: volume 14 \x1b[K");
    ASSERT_TRUE(terminal.resize(13));
    clock.advance(TerminalStatusLine::kInterval);
    line.show("volume 15 of ~208, 0:43");
    EXPECT_EQ(terminal.written(), "\rzarvo32: vol\x1b[K");
}

} // namespace
