#include "platform/SingleInstance.h"

#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

namespace zarvo {

namespace {

constexpr int kWaitMs = 2000;
const QByteArray kRaiseRequest = "raise\n";

} // namespace

SingleInstance::SingleInstance(QObject* parent)
    : QObject(parent)
{
    QLocalSocket probe;
    probe.connectToServer(serverName());
    anotherWasRunning_ = probe.waitForConnected(kWaitMs);
    probe.abort();
    if (!anotherWasRunning_)
        listen();
}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    return QStringLiteral("zarvo32-%1").arg(static_cast<qulonglong>(::getuid()));
}

void SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered, so a socket file left by a copy that ended at once
    // is stale.
    if (!server_->listen(serverName())) {
        QLocalServer::removeServer(serverName());
        server_->listen(serverName());
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->readAll().contains(kRaiseRequest.trimmed()) && raiseHandler_)
                raiseHandler_();
        });
    }
}

bool SingleInstance::askRunningCopyToRaise()
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kWaitMs))
        return false;
    socket.write(kRaiseRequest);
    const bool sent = socket.waitForBytesWritten(kWaitMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(kWaitMs);
    return sent;
}

} // namespace zarvo
