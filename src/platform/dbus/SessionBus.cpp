#include "platform/dbus/SessionBus.h"

#include <systemd/sd-bus.h>

#include <cstdlib>
#include <ctime>
#include <poll.h>

namespace brennix {

namespace {

std::uint64_t MonotonicUsec() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000000u +
           static_cast<std::uint64_t>(now.tv_nsec) / 1000u;
}

} // namespace

std::unique_ptr<TSessionBus> TSessionBus::OpenSession(IEventLoop& loop) {
    // Only a bus the session names: without one, a D-Bus library may try to start a bus or
    // guess a socket, and a monitor started outside a desktop session has none to join.
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address == nullptr || *address == 0) {
        return nullptr;
    }
    return OpenAt(loop, address);
}

std::unique_ptr<TSessionBus> TSessionBus::OpenAt(IEventLoop& loop, const std::string& address) {
    sd_bus* bus = nullptr;
    if (sd_bus_new(&bus) < 0) {
        return nullptr;
    }
    if (sd_bus_set_address(bus, address.c_str()) < 0 || sd_bus_set_bus_client(bus, 1) < 0 ||
        sd_bus_set_trusted(bus, 0) < 0 || sd_bus_start(bus) < 0) {
        sd_bus_unref(bus);
        return nullptr;
    }
    return std::unique_ptr<TSessionBus>(new TSessionBus(loop, bus));
}

TSessionBus::TSessionBus(IEventLoop& loop, sd_bus* bus) : loop_(loop), bus_(bus) {
    watch_ =
        loop_.WatchFd(sd_bus_get_fd(bus_), IEventLoop::Readable, [this](unsigned) { Process(); });
    // The connection's greeting may be waiting already.
    Wake();
}

TSessionBus::~TSessionBus() {
    lost_ = nullptr;
    Close();
}

void TSessionBus::Close() {
    loop_.Remove(watch_);
    loop_.Remove(timer_);
    loop_.Remove(posted_);
    watch_ = timer_ = posted_ = 0;
    if (bus_ != nullptr) {
        sd_bus_flush_close_unref(bus_);
        bus_ = nullptr;
    }
}

void TSessionBus::Wake() {
    if (bus_ == nullptr || posted_ != 0) {
        return;
    }
    // From the loop: a caller inside a message handler must not re-enter the dispatch.
    posted_ = loop_.Post([this] {
        posted_ = 0;
        Process();
    });
}

void TSessionBus::Process() {
    if (bus_ == nullptr) {
        return;
    }
    int r = 0;
    // Until nothing is left to do now; each call handles at most one message.
    while ((r = sd_bus_process(bus_, nullptr)) > 0) {
    }
    if (r < 0 || sd_bus_is_open(bus_) <= 0) {
        auto lost = std::move(lost_);
        Close();
        if (lost) {
            lost();
        }
        return;
    }
    const int events = sd_bus_get_events(bus_);
    unsigned want = 0;
    if (events > 0 && (events & POLLIN) != 0) {
        want |= IEventLoop::Readable;
    }
    if (events > 0 && (events & POLLOUT) != 0) {
        want |= IEventLoop::Writable;
    }
    loop_.SetFdEvents(watch_, want);
    std::uint64_t at = UINT64_MAX;
    if (sd_bus_get_timeout(bus_, &at) < 0) {
        at = UINT64_MAX;
    }
    if (at == timerAt_ && timer_ != 0) {
        return;
    }
    loop_.Remove(timer_);
    timer_ = 0;
    timerAt_ = at;
    if (at == UINT64_MAX) {
        return;
    }
    const std::uint64_t now = MonotonicUsec();
    const auto ms = at > now ? static_cast<long>((at - now + 999) / 1000) : 0L;
    timer_ = loop_.AddTimer(std::chrono::milliseconds(ms), [this] {
        timer_ = 0;
        timerAt_ = 0;
        Process();
        return false;
    });
}

} // namespace brennix
