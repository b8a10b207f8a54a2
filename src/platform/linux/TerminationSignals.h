#pragma once

#include <vector>

namespace brennix {

// Catches SIGTERM, SIGINT and SIGHUP and queues their numbers in a pipe, so that a kill or a
// logout ends the program through its normal, saving close path: the event loop watches
// Descriptor() for reading and takes the numbers with TakeSignal(). A handler that cannot be
// installed is reported on the standard error stream. The handlers are put back to the
// default when the object ends; one object at a time.
class TerminationSignals {
public:
    TerminationSignals();
    ~TerminationSignals();
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;

    // Readable while a caught signal waits; -1 when no pipe could be made.
    int Descriptor() const;

    // The number of the next caught signal, or 0 when none waits. Never blocks.
    int TakeSignal();

private:
    std::vector<int> installed_;
};

} // namespace brennix
