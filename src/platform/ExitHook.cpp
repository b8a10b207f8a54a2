#include "platform/ExitHook.h"

#include <cstdlib>

namespace brennix {
namespace {

// A plain pointer: exit() may run after the static objects made later than the first hook
// have been destroyed.
const std::function<void()>* g_action = nullptr;

void RunActiveHook() {
    const std::function<void()>* action = g_action;
    g_action = nullptr;
    if (action != nullptr && *action) {
        (*action)();
    }
}

} // namespace

TExitHook::TExitHook(std::function<void()> action) : action_(std::move(action)) {
    static const bool registered = std::atexit(RunActiveHook) == 0;
    if (registered) {
        g_action = &action_;
    }
}

TExitHook::~TExitHook() {
    if (g_action == &action_) {
        g_action = nullptr;
    }
}

} // namespace brennix
