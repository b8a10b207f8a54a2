#pragma once

#include "platform/HandOverChannel.h"
#include "platform/InstanceLock.h"
#include "platform/fake/FakePlatform.h"

#include <chrono>
#include <string>
#include <vector>

namespace brennix {

// One lock shared by the processes of a test.
class FakeInstanceLock final : public IInstanceLock {
public:
    enum class Holder { Nobody, This, Other, Killed, NoFolder };

    Holder holder = Holder::Nobody;
    // After this many answers of Held the other holder ends (-1: never).
    int otherEndsAfter = -1;

    Take TryTake() override {
        switch (holder) {
        case Holder::Nobody:
        case Holder::Killed: // the system let it go with the process
        case Holder::This:
            holder = Holder::This;
            return Take::Taken;
        case Holder::Other:
            if (otherEndsAfter == 0) {
                holder = Holder::This;
                return Take::Taken;
            }
            if (otherEndsAfter > 0) {
                --otherEndsAfter;
            }
            return Take::Held;
        case Holder::NoFolder:
            break;
        }
        return Take::Unavailable;
    }

    void Release() override {
        if (holder == Holder::This) {
            holder = Holder::Nobody;
        }
    }
};

// A channel whose far end is another fake (the running process), or no one.
class FakeHandOverChannel final : public IHandOverChannel {
public:
    enum class Peer {
        Listening, // `running` hears what is sent
        Silent,    // connects but never answers: the whole wait passes
        Refused,   // no one listens
    };

    explicit FakeHandOverChannel(FakeClock& clock) : clock_(clock) {}

    Peer peer = Peer::Refused;
    FakeHandOverChannel* running = nullptr;
    bool canListen = true;
    std::vector<std::string> sent;
    std::vector<std::chrono::milliseconds> waits;

    bool Listen(Heard heard) override {
        if (!canListen) {
            return false;
        }
        heard_ = std::move(heard);
        return true;
    }
    void StopListening() override { heard_ = nullptr; }
    bool Listening() const { return static_cast<bool>(heard_); }

    // A message arrives from a later start.
    bool Deliver(std::string_view message) { return heard_ && heard_(message); }

    bool Send(std::string_view message, std::chrono::milliseconds wait) override {
        sent.emplace_back(message);
        waits.push_back(wait);
        switch (peer) {
        case Peer::Listening:
            return running != nullptr && running->Deliver(message);
        case Peer::Silent:
            clock_.Advance(static_cast<std::uint64_t>(wait.count()));
            return false;
        case Peer::Refused:
            break;
        }
        return false;
    }

private:
    FakeClock& clock_;
    Heard heard_;
};

} // namespace brennix
