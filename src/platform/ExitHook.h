#pragma once

#include <functional>

namespace brennix {

// Runs an action should the process end through exit() while the hook lives: the way a
// toolkit may end the program (Qt does when its display connection breaks), with no close
// event and no chance to save otherwise. A hook that has ended leaves nothing behind; one
// hook at a time is active, the latest. The action runs where exit() was called, while
// objects on the stack are still alive, but static objects made after the hook may already
// be gone: it should use little beyond the C library.
class TExitHook {
public:
    explicit TExitHook(std::function<void()> action);
    ~TExitHook();
    TExitHook(const TExitHook&) = delete;
    TExitHook& operator=(const TExitHook&) = delete;

private:
    std::function<void()> action_;
};

} // namespace brennix
