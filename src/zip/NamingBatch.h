#pragma once
// The zips a writer had waiting, taken together to be named on any thread
// while the writer goes on with the next zips.

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "zip/OneZipWrite.h"
#include "zip/WorkerPool.h"
#include "zip/ZipWriter.h"

namespace zarvo {

class NamingBatch : public WaitingZipBatch {
public:
    // Brings a folder's entries to the disk: an errno, or 0.
    using FolderSync = std::function<int(const std::filesystem::path& folder)>;

    // syncFolder is the system's but in tests of a disk that fails.
    NamingBatch(std::vector<std::unique_ptr<OneZipWrite>> zips, WorkerPool& pool, FolderSync syncFolder = {});
    ZipNamingResult name() override;

private:
    std::vector<std::unique_ptr<OneZipWrite>> zips_; // in the order written
    WorkerPool& pool_;
    FolderSync syncFolder_;
};

} // namespace zarvo
