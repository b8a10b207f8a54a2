#pragma once

#include "platform/linux/TerminationSignals.h"

#include <QObject>

class QSocketNotifier;

namespace brennix {

// SIGTERM, SIGINT and SIGHUP as a Qt signal on the user-interface thread, from the moment
// the object exists: a signal that arrives before the event loop runs waits in the pipe.
class TerminationNotifier : public QObject {
    Q_OBJECT
public:
    explicit TerminationNotifier(QObject* parent = nullptr);

signals:
    void terminationRequested(int signalNumber);

private:
    brennix::TerminationSignals termination_;
    QSocketNotifier* notifier_ = nullptr;
};

} // namespace brennix
