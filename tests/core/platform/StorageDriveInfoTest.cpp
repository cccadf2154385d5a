#include "platform/StorageDriveInfo.h"

#include <algorithm>

#include <gtest/gtest.h>

#include "TempDir.h"

namespace zarvo {
namespace {

TEST(StorageDriveInfo, FreeBytesOfAFolderAndNoneForWhatCannotBeQueried)
{
    TempDir dir;
    StorageDriveInfo drives(dir.path());
    EXPECT_GT(drives.freeBytes(dir.path().string()), 0u);
    EXPECT_EQ(drives.freeBytes((dir.path() / "missing").string()), 0u);
    EXPECT_EQ(drives.freeBytes(""), 0u);
}

TEST(StorageDriveInfo, HomeFirstAndNoDrivesTwice)
{
    TempDir home;
    StorageDriveInfo drives(home.path());
    const auto list = drives.drives();
    ASSERT_FALSE(list.empty());
    EXPECT_EQ(list.front(), home.path().string());
    for (const auto& d : list)
        EXPECT_EQ(std::count(list.begin(), list.end(), d), 1) << d;
}

} // namespace
} // namespace zarvo
