#pragma once
// A drive of a few bytes for tests that need a full disk: a tmpfs of the
// given size mounted on a folder, unmounted again at the end. Mounting
// needs root (or the mount capability); where it is refused, mounted()
// says so and why() tells the test what to skip with.

#include <cstdint>
#include <filesystem>
#include <string>

namespace zarvo {

class SmallDrive {
public:
    SmallDrive(const std::filesystem::path& folder, std::uint64_t bytes);
    ~SmallDrive();
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }
    const std::filesystem::path& path() const { return folder_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string why_;
};

} // namespace zarvo
