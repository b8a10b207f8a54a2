#include "platform/linux/EpollEventLoop.h"

#include <algorithm>
#include <cerrno>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <unistd.h>

namespace brennix {

namespace {

// Tags of the loop's own descriptors in epoll's data; a watched descriptor is its number.
constexpr std::uint64_t kTimerTag = 1ull << 32;
constexpr std::uint64_t kWakeTag = 2ull << 32;

std::uint32_t EpollEvents(unsigned events) {
    std::uint32_t wanted = 0;
    if ((events & IEventLoop::Readable) != 0) {
        wanted |= EPOLLIN | EPOLLPRI;
    }
    if ((events & IEventLoop::Writable) != 0) {
        wanted |= EPOLLOUT;
    }
    return wanted;
}

unsigned LoopEvents(std::uint32_t events) {
    unsigned got = 0;
    if ((events & (EPOLLIN | EPOLLPRI)) != 0) {
        got |= IEventLoop::Readable;
    }
    if ((events & EPOLLOUT) != 0) {
        got |= IEventLoop::Writable;
    }
    if ((events & (EPOLLHUP | EPOLLERR)) != 0) {
        got |= IEventLoop::Hangup;
    }
    return got;
}

void Drain(int fd) {
    std::uint64_t count = 0;
    while (::read(fd, &count, sizeof count) < 0 && errno == EINTR) {
    }
}

} // namespace

EpollEventLoop::EpollEventLoop()
    : epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC)),
      wake_(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {
    epoll_event timer{};
    timer.events = EPOLLIN;
    timer.data.u64 = kTimerTag;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, timer_, &timer);
    epoll_event wake{};
    wake.events = EPOLLIN;
    wake.data.u64 = kWakeTag;
    ::epoll_ctl(epoll_, EPOLL_CTL_ADD, wake_, &wake);
}

EpollEventLoop::~EpollEventLoop() {
    sources_.clear();
    ::close(wake_);
    ::close(timer_);
    ::close(epoll_);
}

IEventLoop::Id EpollEventLoop::Add(std::unique_ptr<Source> source) {
    do {
        ++next_;
    } while (next_ == 0 || sources_.count(next_) != 0);
    sources_.emplace(next_, std::move(source));
    return next_;
}

IEventLoop::Id EpollEventLoop::WatchFd(int fd, unsigned events,
                                       std::function<void(unsigned events)> ready) {
    auto source = std::make_unique<Source>();
    source->kind = Kind::Watch;
    source->fd = fd;
    source->events = events;
    source->ready = std::move(ready);
    const Id id = Add(std::move(source));
    Descriptor& descriptor = descriptors_[fd];
    descriptor.watches.push_back(id);
    // Told again: a descriptor closed before its watch was removed left epoll, and its number
    // may be a new descriptor's now.
    descriptor.registered = ~0u;
    Register(fd);
    return id;
}

void EpollEventLoop::SetFdEvents(Id watch, unsigned events) {
    const auto it = sources_.find(watch);
    if (it == sources_.end() || it->second->kind != Kind::Watch || it->second->removed) {
        return;
    }
    it->second->events = events;
    Register(it->second->fd);
}

// epoll takes each descriptor once: it waits for what any of its watches waits for, and is
// left out while every watch of it is parked (a hang-up would be reported even for none).
void EpollEventLoop::Register(int fd) {
    const auto it = descriptors_.find(fd);
    if (it == descriptors_.end()) {
        return;
    }
    Descriptor& descriptor = it->second;
    std::uint32_t wanted = 0;
    bool any = false;
    for (const Id id : descriptor.watches) {
        const Source& watch = *sources_.at(id);
        if (!watch.parked) {
            wanted |= EpollEvents(watch.events);
            any = true;
        }
    }
    epoll_event event{};
    event.events = wanted;
    event.data.u64 = static_cast<std::uint32_t>(fd);
    if (!any) {
        if (descriptor.added) {
            // Fails harmlessly where the descriptor was closed first.
            ::epoll_ctl(epoll_, EPOLL_CTL_DEL, fd, &event);
            descriptor.added = false;
        }
        if (descriptor.watches.empty()) {
            descriptors_.erase(it);
        }
        return;
    }
    if (!descriptor.added) {
        descriptor.added = ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event) == 0;
        descriptor.registered = wanted;
    } else if (descriptor.registered != wanted) {
        if (::epoll_ctl(epoll_, EPOLL_CTL_MOD, fd, &event) != 0 && errno == ENOENT) {
            ::epoll_ctl(epoll_, EPOLL_CTL_ADD, fd, &event);
        }
        descriptor.registered = wanted;
    }
}

IEventLoop::Id EpollEventLoop::AddTimer(std::chrono::milliseconds interval,
                                        std::function<bool()> tick) {
    auto source = std::make_unique<Source>();
    source->kind = Kind::Timer;
    source->tick = std::move(tick);
    source->interval = std::max(interval, std::chrono::milliseconds(0));
    source->due = Clock::now() + source->interval;
    const auto due = source->due;
    const Id id = Add(std::move(source));
    timers_.emplace(due, id);
    ArmTimer();
    return id;
}

// The one timerfd rings at the earliest timer; an instant already past rings at once.
void EpollEventLoop::ArmTimer() {
    const Clock::time_point earliest =
        timers_.empty() ? Clock::time_point{} : timers_.begin()->first;
    if (earliest == armed_) {
        return;
    }
    armed_ = earliest;
    itimerspec spec{};
    if (!timers_.empty()) {
        const auto ns = std::max<std::int64_t>(
            1, std::chrono::duration_cast<std::chrono::nanoseconds>(earliest.time_since_epoch())
                   .count());
        spec.it_value.tv_sec = static_cast<time_t>(ns / 1000000000);
        spec.it_value.tv_nsec = static_cast<long>(ns % 1000000000);
    }
    ::timerfd_settime(timer_, TFD_TIMER_ABSTIME, &spec, nullptr);
}

IEventLoop::Id EpollEventLoop::Post(std::function<void()> run) {
    auto source = std::make_unique<Source>();
    source->kind = Kind::Posted;
    source->run = std::move(run);
    const Id id = Add(std::move(source));
    posted_.emplace_back(postCount_++, id);
    Wake();
    return id;
}

void EpollEventLoop::Remove(Id id) {
    const auto it = sources_.find(id);
    if (it == sources_.end() || it->second->removed) {
        return;
    }
    Source& source = *it->second;
    source.removed = true;
    if (source.kind == Kind::Watch) {
        auto& watches = descriptors_[source.fd].watches;
        watches.erase(std::remove(watches.begin(), watches.end(), id), watches.end());
        Register(source.fd);
    } else if (source.kind == Kind::Timer && !source.dispatching) {
        timers_.erase({source.due, id});
        ArmTimer();
    }
    // A posted call stays in the queue, which skips ids that are gone.
    if (!source.dispatching) {
        sources_.erase(it); // else freed once its call returns
    }
}

void EpollEventLoop::Forget(Id id) {
    const auto it = sources_.find(id);
    if (it != sources_.end()) {
        sources_.erase(it);
    }
}

void EpollEventLoop::Dispatch(Id id, unsigned events, Clock::time_point now, std::uint64_t round) {
    const auto it = sources_.find(id);
    if (it == sources_.end() || it->second->removed) {
        return;
    }
    Source* source = it->second.get();
    if (source->dispatching) {
        // A nested round inside its own call: it waits for that call, out of epoll meanwhile
        // so that the nested loop does not spin on it.
        if (source->kind == Kind::Watch && !source->parked) {
            source->parked = true;
            Register(source->fd);
        }
        return;
    }
    if (source->served > round) {
        return; // a nested round since served it, with newer events
    }
    source->served = rounds_;
    switch (source->kind) {
    case Kind::Watch: {
        const unsigned wanted = source->events | Hangup;
        if ((events & wanted) == 0) {
            return;
        }
        source->dispatching = true;
        source->ready(events & wanted);
        source->dispatching = false;
        if (source->removed) {
            Forget(id);
        } else if (source->parked) {
            source->parked = false;
            Register(source->fd);
        }
        break;
    }
    case Kind::Timer: {
        timers_.erase({source->due, id});
        source->dispatching = true;
        const bool again = source->tick();
        source->dispatching = false;
        if (source->removed || !again) {
            Forget(id);
        } else {
            source->due = now + source->interval;
            timers_.emplace(source->due, id);
        }
        ArmTimer();
        break;
    }
    case Kind::Posted:
        source->dispatching = true;
        source->run();
        Forget(id);
        break;
    }
}

void EpollEventLoop::Wake() {
    const std::uint64_t one = 1;
    while (::write(wake_, &one, sizeof one) < 0 && errno == EINTR) {
    }
}

void EpollEventLoop::Round(int timeout) {
    epoll_event events[64];
    const int count = ::epoll_wait(epoll_, events, 64, timeout);
    if (count < 0) {
        return; // a signal: the caller comes again
    }
    const std::uint64_t round = ++rounds_;
    // Run ends right after the call that asked; a nested round inside that call (a toolkit's
    // loop serving this one) still serves everything ready.
    const bool endsOnQuit = timeout < 0;
    const auto ended = [&] { return endsOnQuit && quit_; };
    struct Ready {
        Id id;
        unsigned events;
    };
    std::vector<Ready> ready;
    bool timers = false;
    bool posts = false;
    for (int i = 0; i < count; ++i) {
        const std::uint64_t tag = events[i].data.u64;
        if (tag == kTimerTag) {
            Drain(timer_);
            timers = true;
        } else if (tag == kWakeTag) {
            Drain(wake_);
            posts = true;
        } else if (const auto it = descriptors_.find(static_cast<int>(tag));
                   it != descriptors_.end()) {
            for (const Id id : it->second.watches) {
                ready.push_back({id, LoopEvents(events[i].events)});
            }
        }
    }
    const Clock::time_point now = Clock::now();
    if (timers) {
        for (const auto& [due, id] : timers_) {
            if (due > now) {
                break;
            }
            ready.push_back({id, 0});
        }
        // Rung again for those still due, so that a nested round inside one of the calls
        // serves the others.
        armed_ = {};
        ArmTimer();
    }
    for (const Ready& r : ready) {
        if (ended()) {
            break;
        }
        Dispatch(r.id, r.events, now, round);
    }
    if (posts && !ended()) {
        // Only those posted before the round: a call posted by one of them waits for the next.
        const std::uint64_t limit = postCount_;
        bool woken = false;
        while (!posted_.empty() && posted_.front().first < limit && !ended()) {
            const Id id = posted_.front().second;
            posted_.pop_front();
            if (!posted_.empty()) {
                // Readable for a nested round inside this call, which serves the others.
                Wake();
                woken = true;
            }
            Dispatch(id, 0, now, round);
        }
        if (woken && posted_.empty()) {
            Drain(wake_);
        }
    }
    if (posts && !posted_.empty()) {
        Wake();
    }
}

void EpollEventLoop::Run() {
    quit_ = false;
    ++running_;
    while (!quit_) {
        Round(-1);
    }
    --running_;
    quit_ = false;
}

void EpollEventLoop::Quit() {
    if (running_ > 0) {
        quit_ = true;
    }
}

} // namespace brennix
