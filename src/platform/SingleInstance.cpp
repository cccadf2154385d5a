#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>

#include <cstdlib>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvo {

namespace fs = std::filesystem;

namespace {

constexpr int kConnectWaitMs = 2000;
// A copy inside a blocking step answers late or not at all; the pid is
// known without its answer.
constexpr int kAnswerWaitMs = 5000;

const QByteArray kQuery = "query";
const QByteArray kRaise = "raise";
const QByteArray kOpen = "open";
const QByteArray kDone = "done";
const QByteArray kRefused = "refused";

fs::path canonicalFolder(const fs::path& folder)
{
    std::error_code ec;
    fs::path canonical = fs::canonical(folder, ec);
    if (!ec)
        return canonical;
    const fs::path absolute = fs::absolute(folder, ec);
    return (ec ? folder : absolute).lexically_normal();
}

// Set, absolute, a folder of this user that nobody else may enter.
bool isPrivateFolder(const char* folder)
{
    if (!folder || folder[0] != '/')
        return false;
    struct stat st {};
    return ::stat(folder, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid() && (st.st_mode & 077) == 0 &&
           ::access(folder, W_OK | X_OK) == 0;
}

// Other addresses tried, in the same order by every copy, when another
// user holds the first: copies of one user still meet at one of them.
constexpr int kAddressesTried = 8;

// A socket of this user's at the path: the only thing ever removed there.
bool isOwnSocketFile(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::getuid();
}

bool isTaken(const fs::path& path)
{
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Who is at the other end of a connected socket; nothing when unknown.
std::optional<struct ucred> peerOf(qintptr descriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (descriptor < 0 ||
        ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials;
}

// Only a copy of this user is told anything or asked anything.
bool peerIsThisUser(const QLocalSocket& socket)
{
    const auto peer = peerOf(socket.socketDescriptor());
    return peer && peer->uid == ::getuid();
}

fs::path addressAt(const fs::path& first, int index)
{
    if (index == 0)
        return first;
    return first.parent_path() / (first.filename().string() + "." + std::to_string(index));
}

QString socketName(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// A path may hold any byte but NUL; encoded, it fits on one line and holds
// no blank.
QByteArray encoded(const std::string& path)
{
    return QByteArray::fromStdString(path).toPercentEncoding();
}

QByteArray requestLine(const HandOver& handOver)
{
    switch (handOver.request) {
    case HandOver::Request::Query:
        return kQuery + '\n';
    case HandOver::Request::Raise:
        return kRaise + '\n';
    case HandOver::Request::Open:
        return kOpen + ' ' + encoded(handOver.scriptPath) + ' ' + encoded(handOver.startFolder) + '\n';
    }
    return kQuery + '\n';
}

// "open PATH FOLDER"; a line without the folder (an older copy's) opens
// the script with none.
std::optional<HandOver> openRequestOf(const QByteArray& words)
{
    const QList<QByteArray> parts = words.split(' ');
    if (parts.size() > 2)
        return std::nullopt;
    const QByteArray path = QByteArray::fromPercentEncoding(parts[0]);
    const QByteArray folder = parts.size() == 2 ? QByteArray::fromPercentEncoding(parts[1]) : QByteArray();
    if (path.isEmpty() || path.contains('\0') || folder.contains('\0'))
        return std::nullopt;
    return HandOver{HandOver::Request::Open, path.toStdString(), folder.toStdString()};
}

std::optional<HandOver> requestOf(const QByteArray& line)
{
    const QByteArray text = line.trimmed();
    if (text == kQuery)
        return HandOver{HandOver::Request::Query, {}};
    if (text == kRaise)
        return HandOver{HandOver::Request::Raise, {}};
    if (text.startsWith(kOpen + ' '))
        return openRequestOf(text.mid(kOpen.size() + 1));
    return std::nullopt;
}

QByteArray answerLine(CopyActivity activity, bool done)
{
    return QByteArray::number(QCoreApplication::applicationPid()) + ' ' + ActivityWord(activity) + ' ' +
           (done ? kDone : kRefused) + '\n';
}

void readAnswer(const QByteArray& line, OpenCopyAnswer& answer)
{
    const QList<QByteArray> words = line.trimmed().split(' ');
    if (words.size() != 3)
        return;
    bool number = false;
    const long long pid = words[0].toLongLong(&number);
    const auto activity = ActivityOfWord(words[1].toStdString());
    if (!number || pid <= 0 || !activity)
        return;
    answer.pid = pid;
    answer.activity = activity;
    answer.done = words[2] == kDone;
}

} // namespace

SingleInstance::SingleInstance(const fs::path& writableFolder, QObject* parent)
    : QObject(parent)
    , folder_(canonicalFolder(writableFolder).string())
{
    // Two copies starting at the same moment must not both find nobody and
    // both listen.
    const fs::path first = socketPathFor(writableFolder);
    QLockFile lock(socketName(first) + ".lock");
    const bool locked = lock.tryLock(kConnectWaitMs);
    for (int index = 0; index < kAddressesTried; ++index) {
        socketPath_ = addressAt(first, index);
        const Holder holder = holderOf(socketPath_);
        if (holder == Holder::AnotherUser)
            continue;
        anotherWasRunning_ = holder == Holder::ThisUser;
        if (!anotherWasRunning_)
            listen();
        break;
    }
    if (locked)
        lock.unlock();
}

// A socket file of another user's, or anything else of his at the name,
// is neither trusted nor removed.
SingleInstance::Holder SingleInstance::holderOf(const fs::path& address)
{
    if (isTaken(address) && !isOwnSocketFile(address))
        return Holder::AnotherUser;
    QLocalSocket probe;
    probe.connectToServer(socketName(address));
    if (!probe.waitForConnected(kConnectWaitMs))
        return Holder::Nobody;
    const bool own = peerIsThisUser(probe);
    probe.abort();
    return own ? Holder::ThisUser : Holder::AnotherUser;
}

SingleInstance::~SingleInstance() = default;

fs::path SingleInstance::socketPathFor(const fs::path& writableFolder)
{
    const fs::path folder = canonicalFolder(writableFolder);
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(folder.string()), QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    const std::string name = ".zarvo32-" + std::to_string(::getuid()) + "-" + hash.toStdString() + ".socket";
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return fs::path(runtime) / name;
    return folder / name;
}

bool SingleInstance::listening() const
{
    return server_ && server_->isListening();
}

void SingleInstance::stopListening()
{
    if (server_)
        server_->close();
}

void SingleInstance::listen()
{
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    // Nobody answered, so a socket left by a copy that was killed is stale.
    if (!server_->listen(socketName(socketPath_)) && isOwnSocketFile(socketPath_)) {
        QLocalServer::removeServer(socketName(socketPath_));
        server_->listen(socketName(socketPath_));
    }
    connect(server_, &QLocalServer::newConnection, this, &SingleInstance::onNewConnection);
}

void SingleInstance::onNewConnection()
{
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { answer(socket); });
        answer(socket);
    }
}

// The answer goes out first: a request is carried out only while its
// sender still waits, and opening a script may show a box that waits.
void SingleInstance::answer(QLocalSocket* socket)
{
    if (!socket->canReadLine())
        return;
    if (!peerIsThisUser(*socket)) {
        socket->abort();
        return;
    }
    const std::optional<HandOver> request = requestOf(socket->readLine());
    const CopyActivity now = activity_ ? activity_() : CopyActivity::Busy;
    std::function<void()> carryOut;
    if (request && OpenCopyTakes(request->request, now)) {
        if (request->request == HandOver::Request::Raise && raiseHandler_)
            carryOut = raiseHandler_;
        if (request->request == HandOver::Request::Open && openHandler_)
            carryOut = [open = openHandler_, handOver = *request] { open(handOver); };
    }
    disconnect(socket, &QLocalSocket::readyRead, this, nullptr);
    socket->write(answerLine(now, static_cast<bool>(carryOut)));
    const bool told = socket->waitForBytesWritten(kConnectWaitMs);
    socket->disconnectFromServer();
    if (carryOut && told)
        carryOut();
}

OpenCopyAnswer SingleInstance::ask(const HandOver& handOver) const
{
    OpenCopyAnswer answer;
    QLocalSocket socket;
    socket.connectToServer(socketName(socketPath_));
    if (!socket.waitForConnected(kConnectWaitMs))
        return answer;
    const auto peer = peerOf(socket.socketDescriptor());
    if (!peer || peer->uid != ::getuid()) {
        socket.abort();
        return answer;
    }
    answer.pid = peer->pid;
    socket.write(requestLine(handOver));
    socket.waitForBytesWritten(kConnectWaitMs);
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (!socket.canReadLine() && socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    if (socket.canReadLine())
        readAnswer(socket.readLine(), answer);
    socket.abort();
    return answer;
}

} // namespace zarvo
