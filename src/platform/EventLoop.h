#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

namespace brennix {

// The one loop that everything of the program waits in: the window system's connection,
// the tray's, the session bus, netlink, the single-instance socket, signals and timers. A
// toolkit that is loaded later serves it from its own loop (IJoinableLoop).
class IEventLoop {
public:
    using Id = std::uint32_t; // 0 is no source

    enum Events : unsigned { Readable = 1, Writable = 2, Hangup = 4 };

    virtual ~IEventLoop() = default;

    // Calls `ready` with the events that came whenever the descriptor has any of `events`
    // (a hang-up or error always counts), until the watch is removed.
    virtual Id WatchFd(int fd, unsigned events, std::function<void(unsigned events)> ready) = 0;
    // Changes which events a watch waits for.
    virtual void SetFdEvents(Id watch, unsigned events) = 0;
    // Calls `tick` every `interval` until it returns false or the timer is removed.
    virtual Id AddTimer(std::chrono::milliseconds interval, std::function<bool()> tick) = 0;
    // Calls `run` once, as soon as the loop is back from whatever it is doing.
    virtual Id Post(std::function<void()> run) = 0;
    // Removes a watch, timer or posted call; an id already gone is ignored. Safe from inside
    // the source's own call.
    virtual void Remove(Id id) = 0;

    // Waits and dispatches until Quit.
    virtual void Run() = 0;
    virtual void Quit() = 0;
};

// A loop that another one can serve from its own wait: a toolkit's dispatcher watches Fd()
// and calls DispatchReady() whenever it is readable.
class IJoinableLoop : public IEventLoop {
public:
    // Readable whenever anything of the loop is ready: a descriptor, a timer, a posted call.
    virtual int Fd() const = 0;
    // Serves what is ready now, without waiting. A source whose call is running (the call
    // entered a nested loop that came back here) is left until its call has returned.
    virtual void DispatchReady() = 0;
};

} // namespace brennix
