#pragma once
// One copy of the program per user and writable folder: the first copy
// listens on a local socket named after both; a later copy finds it there
// and sends it one request line ("query", "raise" or "open PATH FOLDER",
// FOLDER being where that copy was started), which it answers with one
// line: its pid, what it is doing, and whether it did it.
// Copies of other folders use other sockets and run side by side. Only a
// peer of the same user id (SO_PEERCRED) is asked or answered; an address
// another user holds is left to him and the next one taken.

#include <QObject>
#include <filesystem>
#include <functional>
#include <string>

#include "platform/HandOver.h"

class QLocalServer;
class QLocalSocket;

namespace zarvo {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Probes for an open copy of this folder at once; when there is none,
    // this copy becomes the one that listens.
    explicit SingleInstance(const std::filesystem::path& writableFolder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Another copy of this folder was open when this one started.
    bool anotherWasRunning() const { return anotherWasRunning_; }
    // The shared folder as the copies name it.
    const std::string& folder() const { return folder_; }
    // This copy listens (nothing listens where the socket cannot be made).
    bool listening() const;
    // Closes the socket and removes its file: for an end that runs no
    // destructor. A later copy then finds nobody at once.
    void stopListening();

    // Sends the request to the open copy and waits a short time for its
    // answer; the pid is known as soon as the connection is made.
    OpenCopyAnswer ask(const HandOver& handOver) const;

    // The open copy's side: what it is doing, and the requests it carries
    // out (after its answer is sent). Without an activity it answers busy.
    void setActivity(std::function<CopyActivity()> activity) { activity_ = std::move(activity); }
    void setRaiseHandler(std::function<void()> handler) { raiseHandler_ = std::move(handler); }
    void setOpenHandler(std::function<void(const HandOver&)> handler) { openHandler_ = std::move(handler); }

    // The socket of a writable folder for this user: in $XDG_RUNTIME_DIR
    // when it is set and private to the user, else in the folder itself.
    static std::filesystem::path socketPathFor(const std::filesystem::path& writableFolder);

private:
    enum class Holder {
        Nobody,
        ThisUser,
        AnotherUser,
    };
    static Holder holderOf(const std::filesystem::path& address);
    void listen();
    void onNewConnection();
    void answer(QLocalSocket* socket);

    std::string folder_;
    std::filesystem::path socketPath_;
    bool anotherWasRunning_ = false;
    QLocalServer* server_ = nullptr;
    std::function<CopyActivity()> activity_;
    std::function<void()> raiseHandler_;
    std::function<void(const HandOver&)> openHandler_;
};

} // namespace zarvo
