#pragma once

#include "platform/Clock.h"
#include "platform/HandOverChannel.h"
#include "platform/InstanceLock.h"

#include <chrono>
#include <functional>
#include <string>
#include <string_view>

namespace brennix {

// One monitor per settings file: two writers of one file would lose totals. The first start
// holds the instance lock and listens on the hand-over channel; a later start with the same
// file asks it to show its options window and ends.
class TInstancePolicy {
public:
    enum class Start {
        First,     // this process holds the lock
        Running,   // another process holds it
        Unguarded, // no lock can be made there (read-only folder); runs all the same
    };

    enum class Asked {
        Answered,  // the running monitor shows its options window
        LockTaken, // it ended meanwhile, and this process holds the lock now
        NoAnswer,
    };

    // What a later start does: run the monitor after all, or end with `status` having said
    // `said` (empty: nothing).
    struct LaterStart {
        bool run = false;
        int status = 0;
        std::string said;
    };

    // The message a later start sends.
    static constexpr std::string_view kShowOptions = "show-options";
    // A later start waits this long: the running monitor may still be starting (it listens
    // once its windows exist).
    static constexpr std::chrono::milliseconds kLaterStartWait{10000};
    // Without a display a later start only asks once, this long.
    static constexpr std::chrono::milliseconds kOnceWait{1000};
    // Between two tries.
    static constexpr std::chrono::milliseconds kRetryPause{100};

    using Sleep = std::function<void(std::chrono::milliseconds)>;

    TInstancePolicy(IInstanceLock& lock, IHandOverChannel& channel, const IClock& clock,
                    Sleep sleep);
    // Later starts find no listener first, then the lock free.
    ~TInstancePolicy();
    TInstancePolicy(const TInstancePolicy&) = delete;
    TInstancePolicy& operator=(const TInstancePolicy&) = delete;

    Start TakeLock();

    // Asks the running monitor to show its options window. Tries for `wait`, since that
    // monitor may still be starting, or be ending and about to let the lock go: each time it
    // cannot be reached the lock is tried again.
    Asked AskRunningToShowOptions(std::chrono::milliseconds wait);

    // One try to reach a running monitor, which neither makes nor takes anything: true once
    // it answered.
    bool AskRunningOnce(std::chrono::milliseconds wait);

    // The whole of a later start (TakeLock gave Running) with the settings file at
    // `settingsPath`.
    LaterStart HandOver(const std::string& settingsPath);

    // Answers later starts by calling `showOptions`. Only after TakeLock gave First; a
    // channel that cannot listen has said why, and the monitor runs all the same.
    void Listen(std::function<void()> showOptions);
    // Later starts are no longer answered (they take the lock once it is let go).
    void StopListening();

private:
    bool Heard(std::string_view message);

    IInstanceLock& lock_;
    IHandOverChannel& channel_;
    const IClock& clock_;
    Sleep sleep_;
    std::function<void()> showOptions_;
    bool listening_ = false;
};

// Said by a later start whose hand-over failed.
std::string NoAnswerNotice(const std::string& settingsPath);

} // namespace brennix
