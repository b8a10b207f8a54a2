/*
 * Decides what a start of the program does when another may already run on the same settings file.
 * TakeLock comes first: the holder goes on to Listen, and a later start goes to HandOver, which
 * alternates between messaging the running one and trying the lock until either works or time runs
 * out.
 */
#include "instance/InstancePolicy.h"

#include <algorithm>
#include <utility>

namespace brennix {

TInstancePolicy::TInstancePolicy(IInstanceLock& lock, IHandOverChannel& channel,
                                 const IClock& clock, Sleep sleep)
    : lock_(lock), channel_(channel), clock_(clock), sleep_(std::move(sleep)) {}

TInstancePolicy::~TInstancePolicy() {
    StopListening();
    lock_.Release();
}

TInstancePolicy::Start TInstancePolicy::TakeLock() {
    switch (lock_.TryTake()) {
    case IInstanceLock::Take::Taken:
        return Start::First;
    case IInstanceLock::Take::Held:
        return Start::Running;
    case IInstanceLock::Take::Unavailable:
        break;
    }
    return Start::Unguarded;
}

bool TInstancePolicy::AskRunningOnce(std::chrono::milliseconds wait) {
    return channel_.Send(kShowOptions, wait);
}

TInstancePolicy::Asked TInstancePolicy::AskRunningToShowOptions(std::chrono::milliseconds wait) {
    const std::uint64_t deadline = clock_.NowMs() + static_cast<std::uint64_t>(wait.count());
    for (;;) {
        const std::uint64_t now = clock_.NowMs();
        // Past the deadline this is 0 instead of a wrapped unsigned difference, and the send still
        // gets at least kRetryPause. With a wait of 1000 ms, a try at 950 has 50 left but is given
        // 100, so the call can run somewhat over `wait`.
        const auto left = std::chrono::milliseconds(now < deadline ? deadline - now : 0);
        if (channel_.Send(kShowOptions, std::max(left, kRetryPause))) {
            return Asked::Answered;
        }
        // A monitor that is ending stops answering before it lets the lock go.
        if (lock_.TryTake() == IInstanceLock::Take::Taken) {
            return Asked::LockTaken;
        }
        if (clock_.NowMs() >= deadline) {
            return Asked::NoAnswer;
        }
        sleep_(kRetryPause);
    }
}

TInstancePolicy::LaterStart TInstancePolicy::HandOver(const std::string& settingsPath) {
    switch (AskRunningToShowOptions(kLaterStartWait)) {
    case Asked::Answered:
        return {};
    case Asked::LockTaken:
        return {.run = true, .status = 0, .said = {}};
    case Asked::NoAnswer:
        break;
    }
    return {.run = false, .status = 1, .said = NoAnswerNotice(settingsPath)};
}

void TInstancePolicy::Listen(std::function<void()> showOptions) {
    // Set before the channel listens, so that a message arriving at once finds it.
    showOptions_ = std::move(showOptions);
    listening_ = true;
    channel_.Listen([this](std::string_view message) { return Heard(message); });
}

void TInstancePolicy::StopListening() {
    if (listening_) {
        listening_ = false;
        channel_.StopListening();
    }
}

bool TInstancePolicy::Heard(std::string_view message) {
    // Other messages are refused, as is one that comes while no callback is set.
    if (message != kShowOptions || !showOptions_) {
        return false;
    }
    showOptions_();
    return true;
}

std::string NoAnswerNotice(const std::string& settingsPath) {
    return "brennix: another Brennix uses " + settingsPath + " but does not answer.";
}

} // namespace brennix
