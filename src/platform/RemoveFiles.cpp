#include "platform/RemoveFiles.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>

namespace zarvo {

namespace fs = std::filesystem;

namespace {

constexpr size_t kMostThreads = 8;
constexpr size_t kFilesPerThread = 4; // fewer are not worth a thread

} // namespace

std::vector<fs::path> RemoveFiles(const std::vector<fs::path>& files)
{
    std::vector<char> removed(files.size(), 0);
    std::atomic<size_t> nextFile{0};
    const auto removeSome = [&] {
        for (size_t i = nextFile++; i < files.size(); i = nextFile++) {
            std::error_code ec;
            removed[i] = fs::remove(files[i], ec) && !ec ? 1 : 0;
        }
    };
    const size_t helpers = std::min(kMostThreads, files.size() / kFilesPerThread);
    std::vector<std::thread> threads;
    try {
        for (size_t t = 0; t < helpers; ++t)
            threads.emplace_back(removeSome);
    } catch (const std::system_error&) {
        // No more threads: those started and this one do the rest.
    }
    removeSome();
    for (auto& thread : threads)
        thread.join();
    std::vector<fs::path> left;
    for (size_t i = 0; i < files.size(); ++i)
        if (!removed[i])
            left.push_back(files[i]);
    return left;
}

} // namespace zarvo
