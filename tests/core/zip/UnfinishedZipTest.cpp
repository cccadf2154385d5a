/*
 * Writes two zips through the WriterTest fixture and, from the write observer, examines the output
 * folder while each temporary file still exists, then compares the names seen there and the mode
 * of the finished zip.
 */
#include "zip/UnfinishedZip.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "SourceTree.h"
#include "WriterTest.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

class UnfinishedZipTest : public WriterTest {};

// While it is written a zip is NAME.zip.RANDOM.partial, this user's alone
// (another user cannot take the name beforehand); once named it has the
// mode the umask gives.
TEST_F(UnfinishedZipTest, TheUnfinishedZipHasANameOfItsOwnAndTheZipTheUmasksMode)
{
    const auto vol = tmp.file("work/demo.rar", noiseBytes(300000, 5));
    std::vector<std::string> unfinished;
    writer.setWriteObserver([&](uint64_t) {
        for (const auto& name : FileNamesIn(zips)) {
            // During the second write the finished demo.zip lies in the same folder without mode
            // 0600, so it must be passed over.
            if (!name.ends_with(".partial"))
                continue;
            struct stat info {};
            ASSERT_EQ(::lstat((zips / name).c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 07777, 0600u) << name;
            // The observer may see the same file more than once; keeping each name once, in order
            // of writing, puts the name made for demo.zip at index 0.
            if (std::find(unfinished.begin(), unfinished.end(), name) == unfinished.end())
                unfinished.push_back(name);
        }
    });
    const mode_t mask = ::umask(027);
    ASSERT_TRUE(write({item(vol)}).written());
    ASSERT_TRUE(write({item(vol)}, {}, "demo2.zip").written());
    ::umask(mask);
    ASSERT_EQ(unfinished.size(), 2u);
    for (const auto& name : unfinished)
        EXPECT_TRUE(std::regex_match(name, std::regex(R"(demo2?\.zip\.[A-Za-z0-9]{6}\.partial)"))) << name;
    // The random part follows "demo.zip." (9 characters) in one name and "demo2.zip." (10) in the
    // other.
    EXPECT_NE(unfinished[0].substr(9, 6), unfinished[1].substr(10, 6)) << "a new random part for each zip";
    EXPECT_EQ(fs::status(zips / "demo.zip").permissions(), fs::perms(0640));
}

} // namespace
} // namespace zarvo
