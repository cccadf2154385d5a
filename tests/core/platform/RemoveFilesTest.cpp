#include "platform/RemoveFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TempDir.h"

namespace zarvo {
namespace {

namespace fs = std::filesystem;

// Every file goes, however many; what cannot be removed (a file that is
// not there, a folder that is not empty) is named, in the order given.
TEST(RemoveFiles, RemovesEveryFileAndNamesThoseThatStay)
{
    TempDir tmp;
    std::vector<fs::path> files;
    files.reserve(42);
    for (int i = 0; i < 40; ++i)
        files.push_back(tmp.file("work/demo.part" + std::to_string(i) + ".rar", std::string(100000, 'v')));
    const fs::path missing = tmp.path() / "work/demo.part99.rar";
    const fs::path folder = tmp.file("work/full/inside", "x").parent_path();
    files.insert(files.begin() + 7, folder);
    files.push_back(missing);

    EXPECT_EQ(RemoveFiles(files), (std::vector<fs::path>{folder, missing}));
    std::vector<std::string> left;
    for (const auto& e : fs::directory_iterator(tmp.path() / "work"))
        left.push_back(e.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"full"});
    EXPECT_TRUE(RemoveFiles({}).empty());
}

} // namespace
} // namespace zarvo
