#include "platform/PseudoFileSystem.h"

#include <array>
#include <fstream>
#include <sstream>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace zarvo {

namespace {

// The kernel's magic numbers (linux/magic.h) of the file systems that are
// views of the kernel, with their mount type names.
constexpr long kTmpfsMagic = 0x01021994;
constexpr std::array<std::pair<long, const char*>, 26> kPseudoTypes{{
    {0x9fa0, "proc"},          {0x62656572, "sysfs"},      {0x1cd1, "devpts"},       {0x27e0eb, "cgroup"},
    {0x63677270, "cgroup2"},   {0x64626720, "debugfs"},    {0x74726163, "tracefs"},  {0x73636673, "securityfs"},
    {0x6165676c, "pstore"},    {0xcafe4a11, "bpf"},        {0x62656570, "configfs"}, {0x65735543, "fusectl"},
    {0x19800202, "mqueue"},    {0x958458f6, "hugetlbfs"},  {0x0187, "autofs"},       {0x42494e4d, "binfmt_misc"},
    {0xf97cff8c, "selinuxfs"}, {0x43415d53, "smackfs"},    {0xde5e81e4, "efivarfs"}, {0x6e736673, "nsfs"},
    {0x07655821, "resctrl"},   {0x67596969, "rpc_pipefs"}, {0x6e667364, "nfsd"},     {0xabba1974, "xenfs"},
    {0x6c6f6f70, "binder"},    {0x9fa2, "usbdevfs"},
}};

std::string mountInfoText()
{
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::optional<std::string> pseudoFileSystem(const struct statfs& fs, const struct stat& st)
{
    // Only a tmpfs needs the mount table: it may be the devtmpfs of /dev.
    return PseudoFileSystemName(fs.f_type, fs.f_type == kTmpfsMagic ? MountTypeOf(st.st_dev, mountInfoText()) : "");
}

} // namespace

std::optional<std::string> PseudoFileSystemName(long type, const std::string& mountTypeOfDevice)
{
    // f_type is a signed word: a magic number with its top bit set may come
    // sign-extended.
    const auto magic = static_cast<long>(static_cast<unsigned int>(type));
    if (magic == kTmpfsMagic)
        return mountTypeOfDevice == "devtmpfs" ? std::optional<std::string>("devtmpfs") : std::nullopt;
    for (const auto& [known, name] : kPseudoTypes)
        if (known == magic)
            return name;
    return std::nullopt;
}

// A line: id parent major:minor root mount-point options [optional...] - type source options
std::string MountTypeOf(dev_t device, const std::string& mountInfo)
{
    const std::string wanted = std::to_string(major(device)) + ":" + std::to_string(minor(device));
    std::istringstream lines(mountInfo);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string id, parent, numbers;
        if (!(words >> id >> parent >> numbers) || numbers != wanted)
            continue;
        const size_t separator = line.find(" - ");
        if (separator == std::string::npos)
            continue;
        std::istringstream tail(line.substr(separator + 3));
        std::string type;
        tail >> type;
        return type;
    }
    return {};
}

std::optional<std::string> PseudoFileSystemOf(int fd)
{
    struct statfs fs;
    struct stat st;
    if (fstatfs(fd, &fs) != 0 || fstat(fd, &st) != 0)
        return std::nullopt;
    return pseudoFileSystem(fs, st);
}

std::optional<std::string> PseudoFileSystemAt(const std::string& path)
{
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    auto name = PseudoFileSystemOf(fd);
    close(fd);
    return name;
}

} // namespace zarvo
