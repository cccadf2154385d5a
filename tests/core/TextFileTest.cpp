#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/TextFile.h"

using namespace zarvo;

TEST(TextFile, LineEndsAtCrOrCrLfButNotAtLoneLf)
{
    TempDir dir;
    const auto f = dir.path() / "t.txt";
    ASSERT_TRUE(writeBytes(f, "a\r\nb\rc\nd\r\n\r\ne"));
    const auto lines = readLines(f);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b", "c\nd", "", "e"}));
}

TEST(TextFile, WriterEndsEveryLineWithCrLf)
{
    TempDir dir;
    const auto f = dir.path() / "w.txt";
    ASSERT_TRUE(writeLines(f, {"one", "", "two"}));
    EXPECT_EQ(readBytes(f), std::string("one\r\n\r\ntwo\r\n"));
}

TEST(TextFile, MissingFileReadsAsNothing)
{
    TempDir dir;
    EXPECT_FALSE(readLines(dir.path() / "missing"));
    LineReader r(dir.path() / "missing");
    EXPECT_FALSE(r.isOpen());
    EXPECT_TRUE(r.atEnd());
}
