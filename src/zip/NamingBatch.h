#pragma once
// The zips a writer had waiting, taken together to be named on any thread
// while the writer goes on with the next zips.

#include <memory>
#include <vector>

#include "zip/OneZipWrite.h"
#include "zip/WorkerPool.h"
#include "zip/ZipWriter.h"

namespace zarvo {

class NamingBatch : public WaitingZipBatch {
public:
    NamingBatch(std::vector<std::unique_ptr<OneZipWrite>> zips, WorkerPool& pool);
    ZipNamingResult name() override;

private:
    std::vector<std::unique_ptr<OneZipWrite>> zips_; // in the order written
    WorkerPool& pool_;
};

} // namespace zarvo
