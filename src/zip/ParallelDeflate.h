#pragma once
// Deflates one file on the worker pool into a single raw deflate stream:
// the file is cut into blocks, each block is deflated on its own at the
// chosen level (DeflateBlock), every block but the last ends on a byte
// boundary and is not final, so the outputs join into one stream. The
// caller takes the blocks in order; only a few are in memory at a time.

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ReadOnlyFile.h"
#include "zip/WorkerPool.h"

namespace zarvo {

class ParallelDeflate {
public:
    // Floppy-sized files are cut finer, so that each keeps several workers
    // busy; larger blocks cost less for each byte of a large volume.
    static constexpr size_t kSmallBlockSize = 256 * 1024;
    static constexpr size_t kLargeBlockSize = 1024 * 1024;
    static constexpr uint64_t kLargeFileSize = 16 * 1024 * 1024;
    static constexpr size_t kWindowBytes = 8 * 1024 * 1024;
    static size_t BlockSizeFor(uint64_t fileSize)
    {
        return fileSize >= kLargeFileSize ? kLargeBlockSize : kSmallBlockSize;
    }

    struct Block {
        uint64_t inputOffset = 0;
        size_t inputSize = 0;
        bool last = false;
        std::vector<unsigned char> output;
        // A block whose samples do not shrink, of an entry whose first block
        // did not either, is left out: that entry is written as it is, and
        // only the size its stored blocks would have counts.
        bool leftOut = false;
        size_t storedSize = 0;
        size_t deflatedSize() const { return leftOut ? storedSize : output.size(); }
        uint32_t crc = 0;   // of the block's input
        bool text = false;  // the first block's input looks like text (LooksLikeText)
        int readError = 0;  // 0, an errno, or ReadOnlyFile::kEndedEarly or kReplaced
        std::string thrown; // what the task said when it threw ("out of memory")
        bool failed = false;
    };

    ParallelDeflate(WorkerPool& pool, int level);
    ~ParallelDeflate();
    ParallelDeflate(const ParallelDeflate&) = delete;
    ParallelDeflate& operator=(const ParallelDeflate&) = delete;

    // Starts on the file's first `size` bytes (its size when opened). With
    // mayLeaveOut, blocks that will not shrink may be left out once the
    // first block would not shrink (Block::leftOut), for a caller that then
    // writes the file as it is.
    void start(std::shared_ptr<const ReadOnlyFile> file, bool mayLeaveOut = false);
    // The next block in stream order once it is deflated, waiting at most
    // `wait`; null when it is not ready yet or every block was taken.
    std::shared_ptr<const Block> next(std::chrono::milliseconds wait);
    bool allTaken() const { return taken_ == blockCount_; }
    size_t blockSize() const { return blockSize_; }
    // Stops the blocks not yet begun and waits for those being deflated.
    void stop();

private:
    void queueAhead();
    void deflateBlock(const ReadOnlyFile& file, Block& block) const;
    void decideFirst(bool leftOut) const;
    bool firstLeftOut() const;

    WorkerPool& pool_;
    int level_;
    size_t window_ = 0;
    std::shared_ptr<const ReadOnlyFile> file_;
    size_t blockSize_ = kSmallBlockSize;
    uint64_t blockCount_ = 0;
    uint64_t queued_ = 0;
    uint64_t taken_ = 0;
    bool mayLeaveOut_ = false;

    struct Slot {
        std::shared_ptr<Block> block;
        bool done = false;
    };
    mutable std::mutex mutex_;
    std::condition_variable blockDone_;
    std::deque<std::shared_ptr<Slot>> inOrder_;
    bool stopping_ = false;
    // The first block's task says whether it was left out; the others wait
    // for that before they decide their own.
    enum class FirstBlock { Undecided, LeftOut, Deflated };
    mutable FirstBlock first_ = FirstBlock::Undecided;
    mutable std::condition_variable firstDecided_;
    TaskGroup tasks_;
};

} // namespace zarvo
