#pragma once
// One copy of the program per user: the first copy listens on a local
// socket of a per-user name; a later copy finds it there and asks it to
// bring its window to the front.

#include <QObject>
#include <QString>
#include <functional>

class QLocalServer;

namespace zarvo {

class SingleInstance : public QObject {
    Q_OBJECT
public:
    // Probes for a running copy at once; when there is none, this copy
    // becomes the one that listens.
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // Another copy was running when this one started.
    bool anotherWasRunning() const { return anotherWasRunning_; }

    // Asks the running copy to restore and raise its window; true when the
    // request was delivered.
    bool askRunningCopyToRaise();

    // Called in the running copy when a later copy asks for its window.
    void setRaiseHandler(std::function<void()> handler) { raiseHandler_ = std::move(handler); }

    // The socket name of this user.
    static QString serverName();

private:
    void listen();
    void onNewConnection();

    bool anotherWasRunning_ = false;
    QLocalServer* server_ = nullptr;
    std::function<void()> raiseHandler_;
};

} // namespace zarvo
