#pragma once
// What every zip of one writer shares: the workers, the level, the abort
// asked for, the deflates started ahead, the entries written again and the
// hooks of the tests. The writer owns it; each zip's write holds it.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/ReadOnlyFile.h"
#include "zip/DeflateAhead.h"
#include "zip/RepeatedEntries.h"
#include "zip/WorkerPool.h"

namespace zarvo {

struct ZipWriteContext {
    int level = 6;
    std::atomic<bool> abortRequested{false};
    std::function<void(uint64_t bytesWritten)> observer;
    ReadOnlyFileOpener opener;
    // The window's events were last handled then, for every zip.
    std::chrono::steady_clock::time_point lastPump{};

    // Made for the first zip: a writer that writes none starts no thread.
    WorkerPool& pool()
    {
        if (!workers)
            workers = std::make_unique<WorkerPool>();
        return *workers;
    }
    std::shared_ptr<const ReadOnlyFile> open(const std::string& path) const
    {
        return opener ? opener(path) : std::make_shared<const ReadOnlyFile>(path);
    }

    std::unique_ptr<WorkerPool> workers;
    DeflateAhead ahead; // after workers: its tasks end first
    RepeatedEntries repeats;
};

} // namespace zarvo
