#pragma once
// A read-only file system over a folder for a test's time: the one folder
// even root cannot write into. Mounting needs the right to mount; a test
// that cannot get it says so and skips.

#include <filesystem>
#include <string>

namespace zarvo {

class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::filesystem::path& folder);
    ~ReadOnlyMount();
    ReadOnlyMount(const ReadOnlyMount&) = delete;
    ReadOnlyMount& operator=(const ReadOnlyMount&) = delete;

    bool mounted() const { return mounted_; }
    // Why the mount failed.
    const std::string& error() const { return error_; }

private:
    std::filesystem::path folder_;
    bool mounted_ = false;
    std::string error_;
};

} // namespace zarvo
