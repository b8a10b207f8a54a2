#pragma once

#include "history/HistoryKeeping.h"
#include "platform/Clock.h"
#include "platform/InterfaceTable.h"
#include "platform/NativeWindows.h"
#include "platform/Screen.h"
#include "platform/Tray.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace brennix::history {
class IRecorderClocks;
}

namespace brennix {

// The operating-system services the monitor is built on, handed in at construction so that
// tests can put fakes in their place. Built with designated initialisers: every member but the
// clock and the screen may be left out.
struct TPlatform {
    brennix::IClock& clock;
    brennix::IScreen& screen;
    // The settings file; see LocateSettingsFile for where a running program keeps it.
    std::string settingsPath = {};
    // Records the steps of start-up and shutdown; empty in normal use.
    std::function<void(std::string_view)> trace = {};
    // The network interface and address tables; without one nothing is sampled.
    brennix::IInterfaceTable* interfaces = nullptr;
    // The notification-area icon; without one there is none.
    brennix::ITray* tray = nullptr;
    // The window system's native window state; without one the window keeps what the
    // toolkit gives it.
    brennix::INativeWindows* windows = nullptr;
    // Keep the traffic history in the database beside the settings file.
    bool keepHistory = false;
    // The clocks the history reads at each tick; without them, the system's.
    const brennix::history::IRecorderClocks* historyClocks = nullptr;
    // Opens the history beside the settings file: null when it cannot be written (said by
    // the opener). Without an opener no history is kept.
    std::function<std::unique_ptr<brennix::history::IHistoryKeeper>(
        const std::string& settingsPath, const brennix::history::IRecorderClocks*)>
        openHistory = nullptr;
};

} // namespace brennix
