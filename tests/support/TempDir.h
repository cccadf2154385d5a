#pragma once
// A temporary folder removed with everything in it when the test ends.

#include <filesystem>
#include <string>

#include <sys/types.h>

namespace zarvo {

// The permission bits of a file or folder (links followed); 0 when it is
// not there.
mode_t FileMode(const std::filesystem::path& path);

class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Creates a file (and its folders) with the given bytes.
    std::filesystem::path file(const std::string& relative, const std::string& bytes = "") const;
    std::filesystem::path folder(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

} // namespace zarvo
