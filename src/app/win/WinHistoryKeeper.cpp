/*
 * Connects the monitor to a traffic history kept in a database whose path follows from the
 * settings path. KeepWindowsHistory puts an opener into the platform; when it is called, Open
 * opens the store and builds a keeper around it, or reports the problem and gives null. The keeper
 * owns the store, and its messages go to the trace and the tray.
 */
#include "app/win/WinHistoryKeeper.h"

#include "history/BootTime.h"
#include "history/HistoryPath.h"
#include "monitor/TPlatform.h"

namespace {

// The clock's seconds are multiplied by 1000 to match the milliseconds since boot. The store must
// be open, as its baselines are read here.
std::string BootId(brennix::history::SqliteHistoryStore& store,
                   const brennix::history::IRecorderClocks& clocks) {
    const brennix::history::RecorderClocks now = clocks.Now();
    const std::int64_t bootTime = brennix::history::BootTimeSeconds(now.utc * 1000, now.bootMs);
    return brennix::history::BootIdFor(bootTime, now.bootMs, store.Baselines());
}

} // namespace

void TWinHistorySay::Log(std::string_view message) {
    // Trace and tray are independent, and either may be absent.
    if (trace_) {
        trace_(std::string("history: ") + std::string(message));
    }
    if (tray_ != nullptr) {
        tray_->ShowMessage("Brennix traffic history", message);
    }
}

void TWinHistorySay::Notify(std::string_view summary, std::string_view body) {
    if (trace_) {
        trace_("history notification: " + std::string(summary) + ": " + std::string(body));
    }
    if (tray_ != nullptr) {
        tray_->ShowMessage(summary, body);
    }
}

std::unique_ptr<TWinHistoryKeeper>
TWinHistoryKeeper::Open(const std::string& settingsPath,
                        const brennix::history::IRecorderClocks* clocks, brennix::ITray* tray,
                        std::function<void(std::string_view)> trace) {
    const std::string path = brennix::history::HistoryPathFor(settingsPath);
    auto store = std::make_unique<brennix::history::SqliteHistoryStore>(path);
    if (!store->Open()) {
        // No keeper exists yet to speak, so a temporary one-off speaker does; it gets a copy of
        // the trace, which is moved away only on success.
        TWinHistorySay(tray, trace).Log("brennix: no traffic history is kept: " + store->Problem());
        return nullptr;
    }
    return std::make_unique<TWinHistoryKeeper>(std::move(store), clocks, tray, std::move(trace));
}

TWinHistoryKeeper::TWinHistoryKeeper(std::unique_ptr<brennix::history::SqliteHistoryStore> store,
                                     const brennix::history::IRecorderClocks* clocks,
                                     brennix::ITray* tray,
                                     std::function<void(std::string_view)> trace)
    : store_(std::move(store)), say_(tray, std::move(trace)),
      running_(*store_, *store_, clocks != nullptr ? *clocks : systemClocks_, zone_, say_, say_,
               BootId(*store_, clocks != nullptr ? *clocks : systemClocks_)) {}

void KeepWindowsHistory(TPlatform& platform, brennix::ITray* tray,
                        std::function<void(std::string_view)> trace) {
    platform.keepHistory = true;
    // The trace is copied into the opener but the tray only as a pointer, so the tray must outlive
    // the opener and its keepers.
    platform.openHistory =
        [tray, trace](
            const std::string& settingsPath,
            const brennix::history::IRecorderClocks* clocks) -> std::unique_ptr<IHistoryKeeper> {
        return TWinHistoryKeeper::Open(settingsPath, clocks, tray, trace);
    };
}
