#pragma once
// File systems that hold no files of a user but the kernel's own views
// (processes, devices, settings): walking them never ends or reads
// endless files, so no release is made of them.

#include <optional>
#include <string>

#include <sys/types.h>

namespace zarvo {

// The pseudo file system of a statfs type, by its mount type name ("proc",
// "sysfs", "devtmpfs"); nothing for one that can hold a user's files. A
// tmpfs is such a one (/tmp often is), but for the devtmpfs of /dev, which
// reports the same type: mountTypeOfDevice tells them apart.
std::optional<std::string> PseudoFileSystemName(long type, const std::string& mountTypeOfDevice = {});

// The mount type of the file system on device, from the text of
// /proc/self/mountinfo; empty when it is not listed.
std::string MountTypeOf(dev_t device, const std::string& mountInfo);

// The pseudo file system a folder or file is on, by its open descriptor.
std::optional<std::string> PseudoFileSystemOf(int fd);

// The same for a path (links followed); nothing when it cannot be told.
std::optional<std::string> PseudoFileSystemAt(const std::string& path);

} // namespace zarvo
