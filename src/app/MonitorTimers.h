#pragma once

#include "monitor/MonitorWindow.h"
#include "platform/EventLoop.h"

#include <array>
#include <functional>

namespace brennix {

// The monitor's timers on the program's loop, for a window of the program's own: each started
// one calls `fired` with its id every interval until stopped.
class TMonitorTimers {
public:
    TMonitorTimers(IEventLoop& loop, std::function<void(TimerId)> fired)
        : loop_(loop), fired_(std::move(fired)) {}
    ~TMonitorTimers();
    TMonitorTimers(const TMonitorTimers&) = delete;
    TMonitorTimers& operator=(const TMonitorTimers&) = delete;

    // Starting a running one starts it anew.
    void Start(TimerId id, int ms);
    void Stop(TimerId id);

private:
    IEventLoop& loop_;
    std::function<void(TimerId)> fired_;
    std::array<IEventLoop::Id, 4> ids_{};
};

} // namespace brennix
