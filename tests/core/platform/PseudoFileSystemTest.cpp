/*
 * Checks how a file system is recognised as one of the kernel's views and not a place for files.
 * The statfs type decides, except that one type needs the mount type as well. That mount type is
 * found by device number in the text of a mount table, here a made-up one. The last test asks
 * about real paths, so it needs a mounted /proc.
 */
#include "platform/PseudoFileSystem.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include "TempDir.h"

using namespace zarvo;

namespace {

// By the statfs type: the kernel's views are pseudo, the file systems that
// hold files are not, tmpfs included but for the devtmpfs of /dev.
TEST(PseudoFileSystem, TheTypesOfTheKernelsViewsArePseudo)
{
    const struct {
        // In a 64-bit long, 0xcafe4a11 may be positive or sign-extended to a negative number; both
        // have to match.
        long type;
        // Decides for 0x01021994: "devtmpfs" gives a name, "tmpfs" or an empty string gives none.
        const char* mountType;
        const char* name; // "" for none
    } cases[] = {
        {0x9fa0, "", "proc"},
        {0x62656572, "", "sysfs"},
        {0x1cd1, "", "devpts"},
        {0x63677270, "", "cgroup2"},
        {0x74726163, "", "tracefs"},
        {0x64626720, "", "debugfs"},
        {0x0187, "", "autofs"},
        {static_cast<long>(static_cast<int>(0xcafe4a11)), "", "bpf"}, // sign-extended
        {0xcafe4a11, "", "bpf"},
        {0x01021994, "devtmpfs", "devtmpfs"},
        {0x01021994, "tmpfs", ""},
        {0x01021994, "", ""},
        {0xef53, "", ""},     // ext4
        {0x58465342, "", ""}, // xfs
        {0x9123683e, "", ""}, // btrfs
        {0x794c7630, "", ""}, // overlay
        {0x6969, "", ""},     // nfs
        {0x858458f6, "", ""}, // ramfs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.type) + " " + c.mountType);
        EXPECT_EQ(PseudoFileSystemName(c.type, c.mountType).value_or(""), c.name);
    }
}

TEST(PseudoFileSystem, TheMountTypeOfADeviceComesFromItsLineOfTheMountTable)
{
    // The third field is the device as major:minor, and the mount type is the first word after the
    // lone dash.
    const std::string table = "22 1 0:21 / /proc rw,nosuid shared:12 - proc proc rw\n"
                              "23 1 0:5 / /dev rw,nosuid shared:2 - devtmpfs udev rw,size=8k\n"
                              "24 1 0:25 / /tmp rw - tmpfs tmpfs rw\n"
                              "25 1 259:2 / / rw,relatime shared:1 master:3 - ext4 /dev/nvme0n1p2 rw\n";
    EXPECT_EQ(MountTypeOf(makedev(0, 5), table), "devtmpfs");
    EXPECT_EQ(MountTypeOf(makedev(0, 25), table), "tmpfs");
    EXPECT_EQ(MountTypeOf(makedev(259, 2), table), "ext4") << "optional fields before the separator";
    // 0:2 begins both 0:21 and 0:25, so this fails if a device number is matched only in part.
    EXPECT_EQ(MountTypeOf(makedev(0, 2), table), "");
}

TEST(PseudoFileSystem, ProcIsPseudoAndATestFolderIsNot)
{
    EXPECT_EQ(PseudoFileSystemAt("/proc").value_or(""), "proc");
    EXPECT_EQ(PseudoFileSystemAt("/proc/self/status").value_or(""), "proc");
    TempDir dir;
    EXPECT_FALSE(PseudoFileSystemAt(dir.path().string()));
    // A path that does not exist gives no name either.
    EXPECT_FALSE(PseudoFileSystemAt((dir.path() / "missing").string()));
}

} // namespace
