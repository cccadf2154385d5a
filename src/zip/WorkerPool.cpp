#include "zip/WorkerPool.h"

#include <algorithm>

namespace zarvo {

WorkerPool::WorkerPool(unsigned threads)
{
    const unsigned n = threads ? threads : std::max(1u, std::thread::hardware_concurrency());
    threads_.reserve(n);
    // A thread the system cannot give ends the pool as a failure for its
    // caller, never the program through those already running.
    try {
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] { work(); });
    } catch (...) {
        stop();
        throw;
    }
}

WorkerPool::~WorkerPool()
{
    stop();
}

void WorkerPool::stop()
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    ready_.notify_all();
    for (auto& t : threads_)
        t.join();
    threads_.clear();
}

void WorkerPool::post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        tasks_.push_back(std::move(task));
    }
    ready_.notify_one();
}

void WorkerPool::work()
{
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ready_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty())
                return;
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // A task reports its own failures; one that throws anyway must
        // not end the program through this thread.
        try {
            task();
        } catch (...) {
        }
    }
}

void TaskGroup::post(std::function<void()> task)
{
    {
        std::lock_guard<std::mutex> lock(mutex_);
        ++pending_;
    }
    pool_.post([this, task = std::move(task)]() mutable {
        // A task that throws has run all the same, or wait() never returns.
        try {
            task();
        } catch (...) {
        }
        task = nullptr; // what it holds goes before the group may end
        std::lock_guard<std::mutex> lock(mutex_);
        if (--pending_ == 0)
            idle_.notify_all();
    });
}

void TaskGroup::wait()
{
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [this] { return pending_ == 0; });
}

bool TaskGroup::waitFor(std::chrono::milliseconds limit)
{
    std::unique_lock<std::mutex> lock(mutex_);
    return idle_.wait_for(lock, limit, [this] { return pending_ == 0; });
}

} // namespace zarvo
