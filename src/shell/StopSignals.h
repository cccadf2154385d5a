#pragma once
// SIGTERM, SIGINT and SIGHUP (a cron timeout, Ctrl-C, a closed terminal)
// reach the program as events: the handler only writes the signal's number
// into a pipe, whose reading end the event loop watches, so that the run
// stops in order instead of the process dying half way through a file.

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace zarvo {

// The handler, from main's first line to the process's end: a signal that
// comes while the program starts or after its window has closed waits in
// the pipe and kills nothing. A signal the program was started with
// ignored (nohup) stays ignored.
void CatchStopSignals();

// For what answers on the terminal without an event loop (--check): the
// default actions again, and a signal caught meanwhile acts now.
void LeaveStopSignalsToDefault();

class StopSignals : public QObject {
    Q_OBJECT
public:
    // Watches the pipe of CatchStopSignals (nothing without it).
    explicit StopSignals(QObject* parent = nullptr);

    bool installed() const { return notifier_ != nullptr; }

    // Emits the signals caught so far, also those that came before the
    // event loop could see them.
    void deliverPending();

signals:
    // "SIGTERM", "SIGINT" or "SIGHUP".
    void stopRequested(const QString& signalName);

private:
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zarvo
