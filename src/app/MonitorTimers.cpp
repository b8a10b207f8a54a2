/*
 * Keeps one loop timer per id, so that starting, stopping or destroying leaves no stray timer
 * behind.
 */
#include "app/MonitorTimers.h"

#include <algorithm>
#include <chrono>

namespace brennix {

TMonitorTimers::~TMonitorTimers() {
    for (const IEventLoop::Id id : ids_) {
        loop_.Remove(id);
    }
}

void TMonitorTimers::Start(TimerId id, int ms) {
    auto& timer = ids_[static_cast<std::size_t>(id)];
    // Without this the old timer would go on firing with its id forgotten.
    loop_.Remove(timer);
    timer = loop_.AddTimer(std::chrono::milliseconds(std::max(ms, 0)), [this, id] {
        fired_(id);
        return true;
    });
}

void TMonitorTimers::Stop(TimerId id) {
    auto& timer = ids_[static_cast<std::size_t>(id)];
    loop_.Remove(timer);
    timer = 0;
}

} // namespace brennix
