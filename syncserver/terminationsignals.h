#pragma once

#include <QObject>

class QSocketNotifier;

namespace syncserver {

// SIGTERM and SIGINT delivered as a Qt signal on the thread that made the object: the
// handler itself only writes the signal's number into a socket pair, whose other end a
// notifier reads. One object per process; its end gives the signals back their default.
class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void ReadSignal();

    QSocketNotifier *m_notifier = nullptr;
};

} // namespace syncserver
