#pragma once

#include <QObject>
#include <vector>

class QSocketNotifier;

namespace brennix {

// Turns SIGTERM, SIGINT and SIGHUP into a Qt signal on the user-interface thread, so that
// a kill or a logout ends the program through its normal, saving close path. A handler
// that cannot be installed is reported on the standard error stream.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void terminationRequested(int signalNumber);

private:
    void onReadable();
    QSocketNotifier* notifier_ = nullptr;
    std::vector<int> installed_;
};

} // namespace brennix
