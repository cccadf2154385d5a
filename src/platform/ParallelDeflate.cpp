#include "platform/ParallelDeflate.h"

#include <zlib.h>

#include <algorithm>
#include <cstring>

namespace zarvo {

namespace {

constexpr size_t kDictionary = 32 * 1024;

unsigned workerCount()
{
    const unsigned n = std::thread::hardware_concurrency();
    return std::clamp(n, 1u, 8u);
}

} // namespace

ParallelDeflate::ParallelDeflate(int level) : level_(level), window_(workerCount() + 2) {}

ParallelDeflate::~ParallelDeflate() { close(); }

bool ParallelDeflate::open(const std::filesystem::path& file, uint64_t size)
{
    close();
    file_ = std::fopen(file.c_str(), "rb");
    if (!file_)
        return false;
    size_ = size;
    queued_ = 0;
    allQueued_ = false;
    lastTail_.clear();
    inOrder_.clear();
    readOffset_ = 0;
    bytesDone_ = 0;
    crc_ = static_cast<uint32_t>(crc32(0L, Z_NULL, 0));
    stopping_ = false;
    const unsigned n = workerCount();
    for (unsigned i = 0; i < n; ++i)
        workers_.emplace_back([this] { work(); });
    return fillWindow();
}

void ParallelDeflate::close()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        todo_.clear();
    }
    workReady_.notify_all();
    for (auto& t : workers_)
        t.join();
    workers_.clear();
    inOrder_.clear();
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
}

// Reads blocks ahead until the window is full or the file is read.
bool ParallelDeflate::fillWindow()
{
    while (!allQueued_ && inOrder_.size() < window_) {
        auto block = std::make_shared<Block>();
        const size_t want = static_cast<size_t>(std::min<uint64_t>(kBlockSize, size_ - queued_));
        block->input.resize(want);
        const size_t got = want ? std::fread(block->input.data(), 1, want, file_) : 0;
        if (got < want && std::ferror(file_))
            return false;
        block->input.resize(got);
        queued_ += got;
        // A file that shrank ends early; one that grew ends at its old size.
        block->last = queued_ >= size_ || got < want;
        allQueued_ = block->last;
        block->dictionary = lastTail_;
        const size_t tail = std::min(kDictionary, block->input.size());
        if (!block->last)
            lastTail_.assign(block->input.end() - static_cast<std::ptrdiff_t>(tail), block->input.end());
        inOrder_.push_back(block);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            todo_.push_back(block);
        }
        workReady_.notify_one();
    }
    return true;
}

void ParallelDeflate::work()
{
    for (;;) {
        std::shared_ptr<Block> block;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            workReady_.wait(lock, [this] { return stopping_ || !todo_.empty(); });
            if (stopping_)
                return;
            block = todo_.front();
            todo_.pop_front();
        }
        deflateBlock(*block, level_);
        {
            std::lock_guard<std::mutex> lock(mutex_);
            block->done = true;
        }
        blockDone_.notify_all();
    }
}

void ParallelDeflate::deflateBlock(Block& block, int level)
{
    z_stream z{};
    if (deflateInit2(&z, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        block.failed = true;
        return;
    }
    if (!block.dictionary.empty())
        deflateSetDictionary(&z, block.dictionary.data(), static_cast<uInt>(block.dictionary.size()));
    block.output.resize(deflateBound(&z, static_cast<uLong>(block.input.size())) + 64);
    z.next_in = block.input.data();
    z.avail_in = static_cast<uInt>(block.input.size());
    z.next_out = block.output.data();
    z.avail_out = static_cast<uInt>(block.output.size());
    const int r = deflate(&z, block.last ? Z_FINISH : Z_SYNC_FLUSH);
    block.failed = block.last ? r != Z_STREAM_END : (r != Z_OK || z.avail_in != 0 || z.avail_out == 0);
    block.output.resize(block.output.size() - z.avail_out);
    deflateEnd(&z);
    block.crc = static_cast<uint32_t>(crc32(0L, block.input.data(), static_cast<uInt>(block.input.size())));
}

uint64_t ParallelDeflate::bytesDone() const
{
    if (inOrder_.empty() || readOffset_ == 0)
        return bytesDone_;
    const Block& front = *inOrder_.front();
    return bytesDone_ + front.input.size() * readOffset_ / front.output.size();
}

int64_t ParallelDeflate::read(void* out, size_t len)
{
    auto* dest = static_cast<unsigned char*>(out);
    size_t given = 0;
    while (given < len && !inOrder_.empty()) {
        const std::shared_ptr<Block> block = inOrder_.front();
        {
            std::unique_lock<std::mutex> lock(mutex_);
            blockDone_.wait(lock, [&] { return block->done; });
        }
        if (block->failed)
            return -1;
        const size_t n = std::min(len - given, block->output.size() - readOffset_);
        std::memcpy(dest + given, block->output.data() + readOffset_, n);
        given += n;
        readOffset_ += n;
        if (readOffset_ == block->output.size()) {
            crc_ = static_cast<uint32_t>(crc32_combine(crc_, block->crc, static_cast<z_off_t>(block->input.size())));
            bytesDone_ += block->input.size();
            inOrder_.pop_front();
            readOffset_ = 0;
            if (!fillWindow())
                return -1;
        }
    }
    return static_cast<int64_t>(given);
}

} // namespace zarvo
