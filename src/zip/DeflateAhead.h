#pragma once
// The files of the next zips (a request's followedBy), deflated before
// their zip begins, so that the workers never wait between zips. Small
// volumes are started several ahead, up to a bound of bytes, so that every
// worker has one to deflate while the zips are finished one by one.

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "zip/ParallelDeflate.h"
#include "zip/WorkerPool.h"

namespace zarvo {

using ReadOnlyFileOpener = std::function<std::shared_ptr<const ReadOnlyFile>(const std::string& path)>;

class DeflateAhead {
public:
    // The file's deflate when it was started ahead at this level and is
    // still the file of that name; those started before it are of no use
    // any more. False, and nothing taken, otherwise.
    bool take(const std::string& path, int level, std::shared_ptr<const ReadOnlyFile>& source,
              std::unique_ptr<ParallelDeflate>& deflate);
    // Starts the files of `paths`, in order, as many as `bound` holds and at
    // least the first; those started already are kept, the others dropped.
    void start(const std::vector<std::string>& paths, int level, uint64_t bound, WorkerPool& pool,
               const ReadOnlyFileOpener& open);
    void clear() { started_.clear(); }

private:
    struct Started {
        std::string path;
        int level = 0;
        std::shared_ptr<const ReadOnlyFile> file;
        std::unique_ptr<ParallelDeflate> deflate;
    };

    std::deque<Started> started_;
};

} // namespace zarvo
