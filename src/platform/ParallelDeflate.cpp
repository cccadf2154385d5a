#include "platform/ParallelDeflate.h"

#include <libdeflate.h>

#include <algorithm>

#include "platform/DeflateBlock.h"
#include "platform/ExceptionText.h"

namespace zarvo {

ParallelDeflate::ParallelDeflate(WorkerPool& pool, int level)
    : pool_(pool)
    , level_(level)
    , tasks_(pool)
{
}

ParallelDeflate::~ParallelDeflate()
{
    stop();
}

void ParallelDeflate::start(std::shared_ptr<const ReadOnlyFile> file, bool mayLeaveOut)
{
    stop();
    file_ = std::move(file);
    mayLeaveOut_ = mayLeaveOut;
    firstLeftOut_ = false;
    const uint64_t size = file_->size();
    // An empty file is one empty block, ending the stream.
    blockSize_ = BlockSizeFor(size);
    blockCount_ = std::max<uint64_t>(1, (size + blockSize_ - 1) / blockSize_);
    // Two small blocks ahead for each worker; large ones are fewer, each
    // worker one and a spare, so that they hold no more memory.
    const size_t workers = pool_.size();
    window_ = std::min(2 * workers + 2, std::max(workers + 2, kWindowBytes / blockSize_));
    queued_ = 0;
    taken_ = 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = false;
        inOrder_.clear();
    }
    // A file of one block is deflated here: handing it to a worker and
    // waiting for it would cost more than it takes.
    if (blockCount_ == 1) {
        auto slot = std::make_shared<Slot>();
        slot->block = std::make_shared<Block>();
        slot->block->inputSize = static_cast<size_t>(size);
        slot->block->last = true;
        deflateBlock(*file_, *slot->block);
        slot->done = true;
        std::lock_guard<std::mutex> lock(mutex_);
        inOrder_.push_back(slot);
        queued_ = 1;
        return;
    }
    queueAhead();
}

void ParallelDeflate::queueAhead()
{
    const uint64_t size = file_->size();
    while (queued_ < blockCount_ && queued_ - taken_ < window_) {
        auto slot = std::make_shared<Slot>();
        slot->block = std::make_shared<Block>();
        Block& b = *slot->block;
        b.inputOffset = queued_ * blockSize_;
        b.inputSize = static_cast<size_t>(std::min<uint64_t>(blockSize_, size - b.inputOffset));
        b.last = queued_ + 1 == blockCount_;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            inOrder_.push_back(slot);
        }
        ++queued_;
        tasks_.post([this, slot, file = file_] {
            {
                std::lock_guard<std::mutex> lock(mutex_);
                if (stopping_)
                    return;
            }
            // A block that throws is a failed block: the caller takes it
            // in its turn and fails the file.
            try {
                deflateBlock(*file, *slot->block);
            } catch (...) {
                slot->block->failed = true;
                slot->block->thrown = CurrentExceptionText();
            }
            {
                std::lock_guard<std::mutex> lock(mutex_);
                slot->done = true;
            }
            blockDone_.notify_all();
        });
    }
}

std::shared_ptr<const ParallelDeflate::Block> ParallelDeflate::next(std::chrono::milliseconds wait)
{
    std::shared_ptr<Slot> front;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (inOrder_.empty())
            return nullptr;
        front = inOrder_.front();
        if (!blockDone_.wait_for(lock, wait, [&] { return front->done; }))
            return nullptr;
        inOrder_.pop_front();
    }
    ++taken_;
    queueAhead();
    return front->block;
}

void ParallelDeflate::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    tasks_.wait();
    std::lock_guard<std::mutex> lock(mutex_);
    inOrder_.clear();
}

void ParallelDeflate::deflateBlock(const ReadOnlyFile& file, Block& block) const
{
    std::vector<unsigned char> input(block.inputSize);
    block.readError = file.readAt(block.inputOffset, input.data(), input.size());
    if (block.readError != 0) {
        block.failed = true;
        return;
    }
    // The first block decides; the others follow only once it has (a
    // block that ran before that is deflated in full, which is never wrong).
    const bool first = block.inputOffset == 0;
    if (mayLeaveOut_ && (first || firstLeftOut_) && LooksIncompressible(input.data(), input.size())) {
        block.leftOut = true;
        block.storedSize = StoredBlocksSize(input.size());
        if (first)
            firstLeftOut_ = true;
    } else {
        block.failed = !DeflateBlock(input.data(), input.size(), level_, block.last, block.output);
    }
    if (block.inputOffset == 0)
        block.text = LooksLikeText(input.data(), input.size());
    block.crc = static_cast<uint32_t>(libdeflate_crc32(0, input.data(), input.size()));
}

} // namespace zarvo
