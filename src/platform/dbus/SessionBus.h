#pragma once

#include "platform/EventLoop.h"

#include <functional>
#include <memory>
#include <string>

typedef struct sd_bus sd_bus;

namespace brennix {

// A connection to the session bus (sd-bus) served by the program's loop: its descriptor is
// watched for what the connection waits for, and its time-outs are the loop's timers.
class TSessionBus {
public:
    // The session's bus, or null where the session names none or it cannot be reached.
    static std::unique_ptr<TSessionBus> OpenSession(IEventLoop& loop);
    // The bus at a D-Bus address, as tests start one.
    static std::unique_ptr<TSessionBus> OpenAt(IEventLoop& loop, const std::string& address);
    ~TSessionBus();
    TSessionBus(const TSessionBus&) = delete;
    TSessionBus& operator=(const TSessionBus&) = delete;

    sd_bus* Bus() const { return bus_; }
    bool Connected() const { return bus_ != nullptr; }
    // Called once, from the loop, when the bus goes away (the daemon ended).
    void OnLost(std::function<void()> lost) { lost_ = std::move(lost); }
    // After messages were queued outside a dispatch: wait for writing if they did not all
    // go out at once.
    void Wake();

private:
    TSessionBus(IEventLoop& loop, sd_bus* bus);
    void Process();
    void Close();

    IEventLoop& loop_;
    sd_bus* bus_;
    IEventLoop::Id watch_ = 0;
    IEventLoop::Id timer_ = 0;
    std::uint64_t timerAt_ = 0;
    IEventLoop::Id posted_ = 0;
    std::function<void()> lost_;
};

} // namespace brennix
