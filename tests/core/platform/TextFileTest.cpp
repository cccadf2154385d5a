/*
 * Checks that text is read and written line by line, using real files in a temporary folder.
 * readLines and writeLines handle a whole file in one call. LineReader gives one line per next()
 * until that returns false, and refusal() then tells a plain end from a file it would not read.
 * With RegularFileOnly the kind and size are checked on opening, and the size again while reading.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sys/stat.h>

#include "TempDir.h"
#include "platform/TextFile.h"

using namespace zarvo;

// After d and its CR LF come CR LF, LF, CR and CR, each ending an empty line: four in all. LF
// before CR is two ends, not a pair, and e counts as a line without any end.
TEST(TextFile, LineEndsAtCrLfCrOrLfInAnyMix)
{
    TempDir dir;
    const auto f = dir.path() / "t.txt";
    ASSERT_TRUE(writeBytes(f, "a\r\nb\rc\nd\r\n\r\n\n\r\re"));
    const auto lines = readLines(f);
    ASSERT_TRUE(lines);
    EXPECT_EQ(*lines, (std::vector<std::string>{"a", "b", "c", "d", "", "", "", "", "e"}));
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

// Only a regular file is read where the caller asks for one: a device would
// never end, a pipe would block, a folder holds no lines.
TEST(TextFile, RegularFileOnlyRefusesWhatIsNoFileWithoutBlocking)
{
    TempDir dir;
    const auto pipe = dir.path() / "pipe";
    // Nobody opens the writing end, so a plain blocking open for reading would hang the test here.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const struct {
        std::filesystem::path path;
        ReadRefusal refusal;
    } cases[] = {
        {"/dev/zero", ReadRefusal::NotARegularFile},
        {pipe, ReadRefusal::NotARegularFile},
        {dir.folder("folder"), ReadRefusal::NotARegularFile},
        {dir.path() / "missing", ReadRefusal::CannotOpen},
    };
    for (const auto& c : cases) {
        LineReader r(c.path, RegularFileOnly{1000});
        EXPECT_FALSE(r.isOpen()) << c.path;
        EXPECT_EQ(r.refusal(), c.refusal) << c.path;
        std::string line;
        EXPECT_FALSE(r.next(line)) << c.path;
    }
}

TEST(TextFile, RegularFileOnlyTakesAFileUpToItsLimit)
{
    TempDir dir;
    const auto exact = dir.file("exact.txt", "abc\r\ndefg\r\n"); // 11 bytes
    LineReader fits(exact, RegularFileOnly{11});
    ASSERT_TRUE(fits.isOpen());
    std::string line;
    ASSERT_TRUE(fits.next(line));
    EXPECT_EQ(line, "abc");
    ASSERT_TRUE(fits.next(line));
    EXPECT_EQ(line, "defg");
    EXPECT_FALSE(fits.next(line));
    EXPECT_EQ(fits.refusal(), ReadRefusal::None);

    LineReader tooLarge(exact, RegularFileOnly{10});
    EXPECT_FALSE(tooLarge.isOpen());
    EXPECT_EQ(tooLarge.refusal(), ReadRefusal::TooLarge);
}

TEST(TextFile, AFileThatGrowsWhileItIsReadStopsAtTheLimit)
{
    TempDir dir;
    const auto f = dir.file("growing.txt", "one\r\n");
    // The file has 5 bytes now and 26 after the append. The first two lines take 10, so byte 16
    // falls inside the third line, which is not handed out in part.
    LineReader r(f, RegularFileOnly{16});
    ASSERT_TRUE(r.isOpen());
    std::string line;
    ASSERT_TRUE(r.next(line));
    EXPECT_EQ(line, "one");

    std::FILE* more = std::fopen(f.c_str(), "ab");
    ASSERT_NE(more, nullptr);
    std::fputs("two\r\nthree and more\r\n", more);
    std::fclose(more);

    ASSERT_TRUE(r.next(line));
    EXPECT_EQ(line, "two");
    EXPECT_FALSE(r.next(line)) << "the 17th byte is beyond the limit";
    EXPECT_EQ(r.refusal(), ReadRefusal::TooLarge);
    EXPECT_TRUE(r.atEnd());
}
