#pragma once

#include "platform/EventLoop.h"
#include "platform/linux/TerminationSignals.h"

#include <functional>

namespace brennix {

// SIGTERM, SIGINT and SIGHUP, each handed to `requested` from the program's loop, from the
// moment the object exists: a signal that arrives before the loop runs waits in the pipe.
class TTerminationWatch {
public:
    TTerminationWatch(IEventLoop& loop, std::function<void(int signalNumber)> requested);
    ~TTerminationWatch();
    TTerminationWatch(const TTerminationWatch&) = delete;
    TTerminationWatch& operator=(const TTerminationWatch&) = delete;

private:
    IEventLoop& loop_;
    TerminationSignals signals_;
    IEventLoop::Id watch_ = 0;
};

} // namespace brennix
