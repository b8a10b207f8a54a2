#pragma once

#include "monitor/MonitorWindow.h"

namespace brennix {

// One of the monitor's timers as the monitor keeps it: its interval and whether it runs. The
// window system only runs it.
class TWindowTimer {
public:
    TWindowTimer(IMonitorWindow& window, brennix::TimerId id, int interval = 0)
        : window_(window), id_(id), interval_(interval) {}

    void Start() {
        active_ = true;
        window_.StartTimer(id_, interval_);
    }
    void Start(int interval) {
        interval_ = interval;
        Start();
    }
    void Stop() {
        if (active_) {
            active_ = false;
            window_.StopTimer(id_);
        }
    }
    // A running timer starts anew with the new interval.
    void SetInterval(int interval) {
        interval_ = interval;
        if (active_) {
            Start();
        }
    }
    bool IsActive() const { return active_; }
    int Interval() const { return interval_; }

private:
    IMonitorWindow& window_;
    brennix::TimerId id_;
    int interval_;
    bool active_ = false;
};

} // namespace brennix
