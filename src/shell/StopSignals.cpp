#include "shell/StopSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace zarvo {

namespace {

constexpr int kStopSignals[] = {SIGTERM, SIGINT, SIGHUP};

// Never closed: a handler that runs during the process's last steps must
// not write into a descriptor that was reused.
int pipeEnds[2] = {-1, -1};

void onSignal(int sig)
{
    const int saved = errno;
    const unsigned char number = static_cast<unsigned char>(sig);
    [[maybe_unused]] const ssize_t n = ::write(pipeEnds[1], &number, 1);
    errno = saved;
}

void setAction(int sig, void (*handler)(int))
{
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(sig, &action, nullptr);
}

bool ignored(int sig)
{
    struct sigaction current {};
    return ::sigaction(sig, nullptr, &current) == 0 && current.sa_handler == SIG_IGN;
}

QString nameOf(int sig)
{
    switch (sig) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    default:
        return QStringLiteral("SIGTERM");
    }
}

} // namespace

void CatchStopSignals()
{
    if (pipeEnds[0] >= 0 || ::pipe2(pipeEnds, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    sigset_t stops;
    sigemptyset(&stops);
    for (const int sig : kStopSignals) {
        sigaddset(&stops, sig);
        if (!ignored(sig))
            setAction(sig, &onSignal);
    }
    // A mask inherited from the parent would hold them back.
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

void LeaveStopSignalsToDefault()
{
    if (pipeEnds[0] < 0)
        return;
    for (const int sig : kStopSignals)
        if (!ignored(sig))
            setAction(sig, SIG_DFL);
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1)
        ::raise(number);
}

StopSignals::StopSignals(QObject* parent)
    : QObject(parent)
{
    if (pipeEnds[0] < 0)
        return;
    notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &StopSignals::deliverPending);
}

void StopSignals::deliverPending()
{
    if (pipeEnds[0] < 0)
        return;
    unsigned char number = 0;
    while (::read(pipeEnds[0], &number, 1) == 1)
        emit stopRequested(nameOf(number));
}

} // namespace zarvo
