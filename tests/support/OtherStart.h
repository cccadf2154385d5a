#pragma once
// Two copies in one test process: a later start's request sent from a
// thread of its own while this thread keeps handling events (so that an
// open copy here can answer), and an open copy in a thread of its own (so
// that a start here can ask it and wait).

#include <QThread>
#include <atomic>
#include <filesystem>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "platform/SingleInstance.h"

namespace zarvo {

OpenCopyAnswer AskWhileHandlingEvents(const SingleInstance& client, const HandOver& handOver);

class OpenCopyThread : public QThread {
public:
    // Listens for the folder, doing `activity`, once started.
    OpenCopyThread(std::filesystem::path folder, CopyActivity activity);
    ~OpenCopyThread() override;

    // Starts the thread and waits until it listens; false when it found
    // another copy instead.
    bool startListening();

    int raised() const { return raised_; }
    // The scripts handed over to be opened, and the folders they came from.
    std::vector<std::string> opened() const;
    std::vector<std::string> openedFrom() const;

protected:
    void run() override;

private:
    std::filesystem::path folder_;
    CopyActivity activity_;
    std::promise<bool> listening_;
    std::atomic<int> raised_{0};
    mutable std::mutex mutex_;
    std::vector<HandOver> opened_;
};

} // namespace zarvo
