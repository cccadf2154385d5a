#include "zip/ParallelDeflate.h"

#include <libdeflate.h>

#include <algorithm>

#include "platform/ExceptionText.h"
#include "zip/DeflateBlock.h"
#include "zip/ScratchBytes.h"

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
        first_ = FirstBlock::Undecided;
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
            // A first block that failed or threw leaves nothing out.
            if (slot->block->inputOffset == 0)
                decideFirst(false);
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
    firstDecided_.notify_all();
    tasks_.wait();
    std::lock_guard<std::mutex> lock(mutex_);
    inOrder_.clear();
}

void ParallelDeflate::deflateBlock(const ReadOnlyFile& file, Block& block) const
{
    thread_local ScratchBytes scratch;
    unsigned char* input = scratch.take(block.inputSize);
    block.readError = file.readAt(block.inputOffset, input, block.inputSize);
    if (block.readError != 0) {
        block.failed = true;
        return;
    }
    // The first block decides; the others confirm it with a sample of
    // their own, or are deflated in full once it would shrink.
    const bool first = block.inputOffset == 0;
    bool leaveOut = false;
    bool sampledToShrink = false;
    if (mayLeaveOut_ && first) {
        leaveOut = LooksIncompressible(input, block.inputSize, SampleLook::Decide);
        sampledToShrink = !leaveOut;
        decideFirst(leaveOut);
    } else if (mayLeaveOut_) {
        leaveOut = firstLeftOut() && LooksIncompressible(input, block.inputSize, SampleLook::Confirm);
    }
    if (leaveOut) {
        block.leftOut = true;
        block.storedSize = StoredBlocksSize(block.inputSize);
    } else {
        block.failed = !DeflateBlock(input, block.inputSize, level_, block.last, block.output, sampledToShrink);
    }
    if (block.inputOffset == 0)
        block.text = LooksLikeText(input, block.inputSize);
    block.crc = static_cast<uint32_t>(libdeflate_crc32(0, input, block.inputSize));
}

void ParallelDeflate::decideFirst(bool leftOut) const
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (first_ != FirstBlock::Undecided)
            return;
        first_ = leftOut ? FirstBlock::LeftOut : FirstBlock::Deflated;
    }
    firstDecided_.notify_all();
}

// The first block's task was taken before this block's (the pool takes
// tasks in the order they came), so the wait is for work under way.
bool ParallelDeflate::firstLeftOut() const
{
    std::unique_lock<std::mutex> lock(mutex_);
    firstDecided_.wait(lock, [this] { return first_ != FirstBlock::Undecided || stopping_; });
    return first_ == FirstBlock::LeftOut;
}

} // namespace zarvo
