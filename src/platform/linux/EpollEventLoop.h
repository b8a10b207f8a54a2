#pragma once

#include "platform/EventLoop.h"

#include <chrono>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace brennix {

// The program's loop on one epoll descriptor: watched descriptors, one timerfd for all timers
// and an eventfd for posted calls are in it, so that descriptor is readable whenever anything
// is ready and a toolkit loaded later serves the loop by watching it.
//
// Timers repeat `interval` after the round that called them (a late round delays them, it
// never makes them catch up). A Quit while Run is not running is not kept: the next Run waits
// until a Quit from inside it.
class EpollEventLoop final : public IJoinableLoop {
public:
    EpollEventLoop();
    ~EpollEventLoop() override;
    EpollEventLoop(const EpollEventLoop&) = delete;
    EpollEventLoop& operator=(const EpollEventLoop&) = delete;

    Id WatchFd(int fd, unsigned events, std::function<void(unsigned events)> ready) override;
    void SetFdEvents(Id watch, unsigned events) override;
    Id AddTimer(std::chrono::milliseconds interval, std::function<bool()> tick) override;
    Id Post(std::function<void()> run) override;
    void Remove(Id id) override;
    void Run() override;
    void Quit() override;

    int Fd() const override { return epoll_; }
    void DispatchReady() override { Round(0); }

    // How many sources the loop holds now.
    std::size_t Sources() const { return sources_.size(); }

private:
    using Clock = std::chrono::steady_clock;
    enum class Kind { Watch, Timer, Posted };
    struct Source {
        Kind kind = Kind::Watch;
        int fd = -1;
        unsigned events = 0;
        std::function<void(unsigned)> ready;
        std::function<bool()> tick;
        std::function<void()> run;
        Clock::duration interval{};
        Clock::time_point due{};
        bool dispatching = false;
        // Its descriptor left out of the wait while its call runs a nested round.
        bool parked = false;
        bool removed = false;
        // The last round that called it.
        std::uint64_t served = 0;
    };
    // The watches of one descriptor, which epoll takes once.
    struct Descriptor {
        std::vector<Id> watches;
        std::uint32_t registered = 0;
        bool added = false;
    };

    Id Add(std::unique_ptr<Source> source);
    // Waits up to `timeout` ms (-1: until something is ready), then serves what is ready.
    void Round(int timeout);
    // Calls one source, unless it is gone, its call is running or a nested round served it.
    void Dispatch(Id id, unsigned events, Clock::time_point now, std::uint64_t round);
    void Wake();
    void Forget(Id id);
    void Register(int fd);
    void ArmTimer();

    int epoll_ = -1;
    int timer_ = -1;
    int wake_ = -1;
    std::map<Id, std::unique_ptr<Source>> sources_;
    std::map<int, Descriptor> descriptors_;
    std::set<std::pair<Clock::time_point, Id>> timers_;
    Clock::time_point armed_{};
    std::deque<std::pair<std::uint64_t, Id>> posted_;
    std::uint64_t postCount_ = 0;
    std::uint64_t rounds_ = 0;
    Id next_ = 0;
    int running_ = 0;
    bool quit_ = false;
};

} // namespace brennix
