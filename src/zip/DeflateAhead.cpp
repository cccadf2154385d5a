#include "zip/DeflateAhead.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace zarvo {

bool DeflateAhead::take(const std::string& path, int level, std::shared_ptr<const ReadOnlyFile>& source,
                        std::unique_ptr<ParallelDeflate>& deflate)
{
    const auto it = std::find_if(started_.begin(), started_.end(), [&](const Started& s) { return s.path == path; });
    if (it == started_.end())
        return false;
    const bool usable = it->level == level && it->file->isStillAt(path);
    if (usable) {
        source = std::move(it->file);
        deflate = std::move(it->deflate);
    }
    started_.erase(started_.begin(), it + 1);
    return usable;
}

void DeflateAhead::start(const std::vector<std::string>& paths, int level, uint64_t bound, WorkerPool& pool,
                         const ReadOnlyFileOpener& open)
{
    std::deque<Started> started;
    uint64_t bytes = 0;
    for (const std::string& path : paths) {
        auto it = std::find_if(started_.begin(), started_.end(), [&](const Started& s) { return s.path == path; });
        if (it != started_.end() && it->level == level) {
            bytes += it->file->size();
            started.push_back(std::move(*it));
            started_.erase(it);
            continue;
        }
        std::error_code ec;
        const uint64_t size = std::filesystem::file_size(path, ec);
        if (ec || (!started.empty() && bytes + size > bound))
            break; // a file that is not there: its own write says why
        auto file = open(path);
        if (!file->isOpen())
            break;
        bytes += file->size();
        Started next{path, level, file, std::make_unique<ParallelDeflate>(pool, level)};
        next.deflate->start(file, true);
        started.push_back(std::move(next));
    }
    started_ = std::move(started);
}

} // namespace zarvo
