/*
 * Checks the reader that hands out each line together with the exact bytes that ended it, so that
 * a file can be put together again unchanged. readAll drains a reader over a temporary file and
 * then asks for ownLineEnd, the end the file itself uses. Where no line end is met, that is CR LF.
 */
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/TextFile.h"
#include "platform/UserTextFile.h"

using namespace zarvo;

namespace {

struct Read {
    std::vector<std::pair<std::string, std::string>> lines; // text, end
    std::string ownEnd;
};

// The temporary folder goes away on return, so the result holds its own strings and nothing that
// refers to the reader.
Read readAll(const std::string& bytes)
{
    TempDir dir;
    UserTextReader reader(dir.file("t.txt", bytes));
    EXPECT_TRUE(reader.isOpen());
    Read r;
    TextLine line;
    while (reader.next(line))
        r.lines.emplace_back(line.text, line.end);
    r.ownEnd = reader.ownLineEnd();
    return r;
}

using Lines = std::vector<std::pair<std::string, std::string>>;

} // namespace

TEST(UserTextFile, LfCrLfAndCrEachEndALine)
{
    const Read r = readAll("a\nb\r\nc\rd\n\re");
    EXPECT_EQ(r.lines, (Lines{{"a", "\n"}, {"b", "\r\n"}, {"c", "\r"}, {"d", "\n"}, {"", "\r"}, {"e", ""}}));
}

TEST(UserTextFile, JoinedLinesGiveBackEveryByte)
{
    // Built from its length: the NUL byte is part of the text.
    const char raw[] = "x\n\n\r\r\n\xff\x00y\r\n\n\rlast";
    // The size drops only the terminator that the literal adds. Building from the pointer alone
    // would stop at the NUL and lose "y" and what follows.
    const std::string bytes(raw, sizeof raw - 1);
    std::string joined;
    for (const auto& [text, end] : readAll(std::string(bytes.data(), bytes.size())).lines)
        joined += text + end;
    EXPECT_EQ(joined, bytes);
}

TEST(UserTextFile, OwnLineEndIsTheFirstOneMet)
{
    const struct {
        std::string bytes, end;
    } cases[] = {
        {"one\ntwo\r\n", "\n"}, {"one\r\ntwo\n", "\r\n"}, {"one\rtwo\n", "\r"}, {"no end at all", "\r\n"}, {"", "\r\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(readAll(c.bytes).ownEnd, c.end) << c.bytes;
}

TEST(UserTextFile, MissingFileReadsNothing)
{
    TempDir dir;
    UserTextReader reader(dir.path() / "missing");
    EXPECT_FALSE(reader.isOpen());
    TextLine line;
    EXPECT_FALSE(reader.next(line));
    EXPECT_EQ(reader.ownLineEnd(), "\r\n");
}
