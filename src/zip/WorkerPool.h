#pragma once
// A fixed set of threads, one per processor, that run queued tasks. A
// TaskGroup counts the tasks one job queued, so that the job can wait for
// exactly its own before it frees what they use.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace zarvo {

class WorkerPool {
public:
    // 0: one thread per processor. Throws std::system_error when a thread
    // cannot be had.
    explicit WorkerPool(unsigned threads = 0);
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    unsigned size() const { return static_cast<unsigned>(threads_.size()); }
    void post(std::function<void()> task);

private:
    void work();
    void stop();

    std::mutex mutex_;
    std::condition_variable ready_;
    std::deque<std::function<void()>> tasks_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

class TaskGroup {
public:
    explicit TaskGroup(WorkerPool& pool)
        : pool_(pool)
    {
    }
    ~TaskGroup() { wait(); }
    TaskGroup(const TaskGroup&) = delete;
    TaskGroup& operator=(const TaskGroup&) = delete;

    void post(std::function<void()> task);
    // Blocks until every task posted through this group has run.
    void wait();
    // The same, for at most `limit`; true when they all have.
    bool waitFor(std::chrono::milliseconds limit);

private:
    WorkerPool& pool_;
    std::mutex mutex_;
    std::condition_variable idle_;
    size_t pending_ = 0;
};

} // namespace zarvo
