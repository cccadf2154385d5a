#pragma once
// Deflates one file on several threads into a single raw deflate stream:
// the file is cut into blocks, each block is deflated at the chosen level
// primed with the 32 KB before it, every block but the last ends on a byte
// boundary (sync flush), so the outputs join into one stream. The caller
// reads the stream in order; only a few blocks are in memory at a time.

#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace zarvo {

class ParallelDeflate {
public:
    static constexpr size_t kBlockSize = 256 * 1024;

    explicit ParallelDeflate(int level);
    ~ParallelDeflate();
    ParallelDeflate(const ParallelDeflate&) = delete;
    ParallelDeflate& operator=(const ParallelDeflate&) = delete;

    // Starts on the file's first `size` bytes; false when it cannot be read.
    bool open(const std::filesystem::path& file, uint64_t size);
    // Up to len bytes of the stream; 0 at its end, -1 on a failure.
    int64_t read(void* out, size_t len);
    // Stops the workers and closes the file.
    void close();

    // Input bytes whose deflated form has been read so far (a block read in
    // part counts in proportion).
    uint64_t bytesDone() const;
    // CRC-32 and length of the input read so far (the whole file at the end).
    uint32_t crc() const { return crc_; }

private:
    struct Block {
        std::vector<unsigned char> input;
        std::vector<unsigned char> dictionary;
        bool last = false;
        std::vector<unsigned char> output;
        uint32_t crc = 0;
        bool done = false;
        bool failed = false;
    };

    bool fillWindow();
    void work();
    static void deflateBlock(Block& block, int level);

    int level_;
    size_t window_;
    std::FILE* file_ = nullptr;
    uint64_t size_ = 0;
    uint64_t queued_ = 0;
    bool allQueued_ = false;
    std::vector<unsigned char> lastTail_;

    std::deque<std::shared_ptr<Block>> inOrder_;  // caller side: blocks not yet read out
    size_t readOffset_ = 0;
    uint64_t bytesDone_ = 0;
    uint32_t crc_ = 0;

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable blockDone_;
    std::deque<std::shared_ptr<Block>> todo_;
    bool stopping_ = false;
    std::vector<std::thread> workers_;
};

} // namespace zarvo
