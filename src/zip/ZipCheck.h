#pragma once
// Checks a zip while it is written against the files it is made from.
// Stored data is copied into the zip on a worker (copyStored), then read
// back and compared with the file. Every deflated
// block is read back from the zip, inflated on its own on the worker pool
// and compared with the file; it must end exactly on its block border (a
// byte boundary after a block that is not final, the stream's end for the
// last). Joined in order
// the blocks are then one stream that inflates to the whole file, with no
// single-threaded re-inflate. Headers and end records are read back and
// compared byte for byte with what was meant, and each entry's CRC with the
// file's.

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "zip/WorkerPool.h"

namespace zarvo {

class ZipCheck {
public:
    // zipFd: the zip being written, open for reading.
    ZipCheck(WorkerPool& pool, int zipFd);
    // The zip opened again after it was closed; with no check running.
    void setZipFd(int zipFd) { zipFd_ = zipFd; }
    ~ZipCheck();
    ZipCheck(const ZipCheck&) = delete;
    ZipCheck& operator=(const ZipCheck&) = delete;

    // A new entry made from the file, named as the zip names it (a fault
    // names it so); its blocks follow.
    void beginEntry(std::shared_ptr<const ReadOnlyFile> source, std::string sourceName);
    // One block of the current entry, written at zipOffset.
    void checkBlock(uint64_t zipOffset, size_t compressedSize, uint64_t inputOffset, size_t inputSize, bool last);
    // The current entry's data is written again in its other form: the
    // checks of what was written before count no more.
    void restartEntry();
    // Copies size bytes of the current entry's file from inputOffset into
    // the zip at zipOffset on a worker, starts their way to the disk, then
    // reads them back and compares them with the file. A copy that fails
    // is the zip's copy fault. True when a worker copies them (a small
    // piece is copied at once).
    bool copyStored(uint64_t zipOffset, uint64_t inputOffset, uint64_t size);
    // The first copy that failed: the file's name in the zip and the
    // ReadOnlyFile return (an errno, kEndedEarly, kReplaced); 0 for none.
    // Read once the checks are done (waitFor, finish).
    std::pair<std::string, int> copyFault() const;
    // The CRC and size the current entry's headers give.
    void endEntry(uint32_t crc, uint64_t size);
    // Bytes that were written at offset and must read back the same.
    void expectBytes(uint64_t offset, std::string bytes);

    // Waits at most `wait` for the blocks still being checked; true when
    // none is left.
    bool waitFor(std::chrono::milliseconds wait);
    // Once every block is checked: the first fault, said of the zip ("does
    // not hold a true copy of FILE"); empty when it is a true copy.
    std::string finish();
    // Drops the blocks not yet begun and waits for the others.
    void stop();

private:
    struct BlockResult {
        uint32_t crc = 0;
        size_t size = 0;
    };
    struct Entry {
        std::shared_ptr<const ReadOnlyFile> source;
        std::string sourceName;
        std::vector<std::shared_ptr<BlockResult>> blocks;
        uint32_t crc = 0;
        uint64_t size = 0;
        unsigned attempt = 0; // raised when its data is written again; older checks count no more
    };

    void checkOne(const Entry& entry, unsigned attempt, uint64_t zipOffset, size_t compressedSize, uint64_t inputOffset,
                  size_t inputSize, bool last, BlockResult& result);
    void checkOneStored(const Entry& entry, unsigned attempt, uint64_t zipOffset, uint64_t inputOffset, size_t size,
                        BlockResult& result);
    void copyOne(const Entry& entry, unsigned attempt, uint64_t zipOffset, uint64_t inputOffset, uint64_t size,
                 const std::vector<std::shared_ptr<BlockResult>>& pieces);
    // Whether a check posted for this attempt of the entry still counts.
    bool counts(const Entry& entry, unsigned attempt);
    // A fault of a check that may have been overtaken by a new attempt.
    void faultOf(const Entry& entry, unsigned attempt, std::string what);
    void runCounted(const Entry& entry, unsigned attempt, const std::function<void()>& check);
    // Runs the task on this thread when `here`, else on a worker (true).
    bool runHereOrPost(bool here, const Entry& entry, unsigned attempt, std::function<void()> task);

    int zipFd_;
    std::deque<Entry> entries_;
    std::vector<std::pair<uint64_t, std::string>> expected_;
    mutable std::mutex mutex_;
    std::string fault_;
    std::pair<std::string, int> copyFault_{{}, 0};
    bool stopping_ = false;
    TaskGroup tasks_;
};

} // namespace zarvo
