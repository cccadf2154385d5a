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
    : folder_(std::move(folder))
    , activity_(activity)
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
    std::vector<std::string> paths;
    for (const HandOver& h : opened_)
        paths.push_back(h.scriptPath);
    return paths;
}

std::vector<std::string> OpenCopyThread::openedFrom() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> folders;
    for (const HandOver& h : opened_)
        folders.push_back(h.startFolder);
    return folders;
}

void OpenCopyThread::run()
{
    SingleInstance instance(folder_);
    instance.setActivity([this] { return activity_; });
    instance.setRaiseHandler([this] { ++raised_; });
    instance.setOpenHandler([this](const HandOver& handOver) {
        std::lock_guard<std::mutex> lock(mutex_);
        opened_.push_back(handOver);
    });
    listening_.set_value(!instance.anotherWasRunning() && instance.listening());
    exec();
}

} // namespace zarvo
