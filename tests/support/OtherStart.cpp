#include "OtherStart.h"

#include <QCoreApplication>
#include <chrono>

namespace zarvo {

OpenCopyAnswer AskWhileHandlingEvents(const SingleInstance& client, const HandOver& handOver)
{
    auto answer = std::async(std::launch::async, [&client, handOver] { return client.ask(handOver); });
    while (answer.wait_for(std::chrono::milliseconds(5)) != std::future_status::ready)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    return answer.get();
}

OpenCopyThread::OpenCopyThread(std::filesystem::path folder, CopyActivity activity)
    : folder_(std::move(folder)), activity_(activity)
{
}

OpenCopyThread::~OpenCopyThread()
{
    quit();
    wait();
}

bool OpenCopyThread::startListening()
{
    auto listening = listening_.get_future();
    start();
    return listening.get();
}

std::vector<std::string> OpenCopyThread::opened() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
}

void OpenCopyThread::run()
{
    SingleInstance instance(folder_);
    instance.setActivity([this] { return activity_; });
    instance.setRaiseHandler([this] { ++raised_; });
    instance.setOpenHandler([this](const std::string& path) {
        std::lock_guard<std::mutex> lock(mutex_);
        opened_.push_back(path);
    });
    listening_.set_value(!instance.anotherWasRunning() && instance.listening());
    exec();
}

} // namespace zarvo
