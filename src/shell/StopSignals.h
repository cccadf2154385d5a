#pragma once
// SIGTERM, SIGINT and SIGHUP (a cron timeout, Ctrl-C, a closed terminal)
// reach the program as events: the handler only writes the signal's number
// into a pipe, whose reading end the event loop watches, so that the run
// stops in order instead of the process dying half way through a file.

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace zarvo {

class StopSignals : public QObject {
    Q_OBJECT
public:
    explicit StopSignals(QObject* parent = nullptr);
    // The signals get their default action back.
    ~StopSignals() override;

    bool installed() const { return notifier_ != nullptr; }

signals:
    // "SIGTERM", "SIGINT" or "SIGHUP".
    void stopRequested(const QString& signalName);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};

} // namespace zarvo
