/*
 * Checks the length limits on source, volume and zip paths by building paths that just fit and
 * paths one byte or more beyond. The functions return nothing for a path that fits, and otherwise
 * what is too long, its bytes and the path, from which PathTooLongReason makes the message.
 * Slashes and temporary name endings count too, so the sums in the tests spell them out.
 */
#include "run/PathLimits.h"

#include <gtest/gtest.h>

using namespace zarvo;

namespace {

// A path of exactly n bytes: "/" and n - 1 letters.
std::string pathOf(size_t n)
{
    // n must be at least 1, as n - 1 would wrap round for 0.
    return "/" + std::string(n - 1, 's');
}

TEST(PathLimits, APathIsTooLongOnlyBeyondWhatTheArchiverOpensOrStores)
{
    // Paths add up as source, slash, longest name below: 3000 + 1 + 1094 is 4,095 and fits. Ace
    // also limits what it stores, which starts at the source's own name: "src", a slash and 508
    // bytes make 512. For the root folder that name and its slash fall away, so 512 below still
    // fit.
    const struct {
        const char* what;
        Archiver archiver;
        std::string source;
        uint64_t longestBelow;
        const char* refused; // "" when it is taken
        uint64_t bytes;
    } cases[] = {
        {"a source file of 4,095 bytes", Archiver::Rar, pathOf(4095), 0, "", 0},
        {"a source file of 4,096 bytes", Archiver::Rar, pathOf(4096), 0, "the source path", 4096},
        {"a path below of 4,095 bytes in all", Archiver::Rar, pathOf(3000), 1094, "", 0},
        {"a path below of 4,096 bytes in all", Archiver::Rar, pathOf(3000), 1095, "a path below the source", 4096},
        {"the source's end slash is not counted", Archiver::Rar, pathOf(3000) + "/", 1094, "", 0},
        {"rar stores a long name below", Archiver::Rar, "/home/src", 600, "", 0},
        {"ace stores 512 bytes", Archiver::Ace, "/home/src", 508, "", 0},
        {"ace stores 513 bytes", Archiver::Ace, "/home/src", 509, "a name below the source", 513},
        {"ace's name of the root folder is empty", Archiver::Ace, "/", 512, "", 0},
        {"ace opens no more than rar", Archiver::Ace, pathOf(4000), 96, "a path below the source", 4097},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto tooLong = SourcePathTooLong(c.archiver, c.source, c.longestBelow);
        if (std::string(c.refused).empty()) {
            EXPECT_FALSE(tooLong) << tooLong->what;
            continue;
        }
        ASSERT_TRUE(tooLong);
        EXPECT_EQ(tooLong->what, c.refused);
        EXPECT_EQ(tooLong->bytes, c.bytes);
        EXPECT_EQ(tooLong->path, c.source);
    }
}

// The work folder is "Zarvo" and three digits on the work drive; ace
// writes each volume under its name with ".partial" first.
TEST(PathLimits, AVolumePathCountsTheWorkFolderAndTheLongestVolumeName)
{
    const std::string volume = "demo.part999.rar"; // 16 bytes
    // The 9 is a slash with "Zarvo" and three digits, the 1 the slash before the volume, and the
    // 16 its name. One more letter gives 4,096.
    const std::string fits = pathOf(4095 - 9 - 1 - 16);
    EXPECT_FALSE(VolumePathTooLong(Archiver::Rar, fits, volume));
    const auto rar = VolumePathTooLong(Archiver::Rar, fits + "x", volume);
    ASSERT_TRUE(rar);
    EXPECT_EQ(rar->bytes, 4096u);
    EXPECT_EQ(rar->path, fits + "x");
    // Here the two eights are demo.c99 and ".partial", and the + 1 goes one byte over.
    const auto ace = VolumePathTooLong(Archiver::Ace, pathOf(4095 - 9 - 1 - 8 - 8 + 1), "demo.c99");
    ASSERT_TRUE(ace);
    EXPECT_EQ(ace->bytes, 4096u);
}

// A zip is written as NAME.zip.RRRRRR.partial before it takes its name.
TEST(PathLimits, AZipPathCountsTheNameWhileTheZipIsWritten)
{
    const std::string zip = "demo999.zip"; // 11 bytes, 26 while written
    // The 26 is the name's 11, a dot and six characters, and the 8 of ".partial"; the 1 is the
    // slash.
    const std::string fits = pathOf(4095 - 1 - 26);
    EXPECT_FALSE(ZipPathTooLong(fits, zip));
    const auto tooLong = ZipPathTooLong(fits + "z", zip);
    ASSERT_TRUE(tooLong);
    EXPECT_EQ(tooLong->bytes, 4096u);
    EXPECT_EQ(PathTooLongReason(*tooLong),
              "a zip's path in the zip folder is too long: File name too long (4,096 bytes, at most 4,095): " + fits +
                  "z");
}

TEST(PathLimits, TheReasonGivesTheArchiversOwnWords)
{
    EXPECT_EQ(PathTooLongReason(*SourcePathTooLong(Archiver::Rar, pathOf(3000), 1200)),
              "a path below the source is too long for rar: File name too long (4,201 bytes, at most 4,095): " +
                  pathOf(3000));
    // 3 + 1 + 600 makes the 604. The full path is far below 4,095, so only ace's limit on stored
    // names can refuse it.
    EXPECT_EQ(PathTooLongReason(*SourcePathTooLong(Archiver::Ace, "/home/src", 600)),
              "a name below the source is too long for ace: the path is too long for an ACE archive (604 bytes, at "
              "most 512): /home/src");
}

} // namespace
