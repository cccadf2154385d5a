#pragma once
// Free space of the file system that holds a path, and the list of drives.

#include <cstdint>
#include <string>
#include <vector>

namespace zarvo {

class DriveInfo {
public:
    virtual ~DriveInfo() = default;
    // Bytes the user may still write; 0 for a path that cannot be queried.
    virtual uint64_t freeBytes(const std::string& path) = 0;
    // The home folder first, then every mounted, ready, writable root.
    virtual std::vector<std::string> drives() = 0;
};

} // namespace zarvo
