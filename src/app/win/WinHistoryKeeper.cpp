/*
 * Connects the traffic history to Windows. KeepWindowsHistory leaves a factory in the platform,
 * and each call of it opens a keeper with its own system object holding the clocks, the time zone
 * and a say_. That one object serves as both log and notifier, so messages of either kind reach
 * the trace and the tray.
 */
#include "app/win/WinHistoryKeeper.h"

#include "history/BootTime.h"
#include "history/sqlite/HistoryKeeper.h"
#include "monitor/TPlatform.h"
#include "platform/win/WinClocks.h"
#include "platform/win/WinTimeZone.h"

#include <memory>

namespace brennix {

namespace {

using namespace brennix::history;

class WindowsHistorySystem final : public IHistorySystem {
public:
    WindowsHistorySystem(brennix::ITray* tray, std::function<void(std::string_view)> trace)
        : say_(tray, std::move(trace)) {}
    const IRecorderClocks& Clocks() const override { return clocks_; }
    ITimeZone& Zone() override { return zone_; }
    ILogSink& Log() override { return say_; }
    brennix::IDesktopNotifier& Notifier() override { return say_; }
    // Windows names no boot: one is known by the time it began.
    std::string BootId(SqliteHistoryStore& store, const RecorderClocks& now) override {
        // The wall clock is multiplied by 1000 to match bootMs: a utc of 50 is passed as 50000.
        const std::int64_t bootTime = BootTimeSeconds(now.utc * 1000, now.bootMs);
        return BootIdFor(bootTime, now.bootMs, store.Baselines());
    }

private:
    WindowsClocks clocks_;
    WindowsTimeZone zone_;
    TWinHistorySay say_;
};

} // namespace

void TWinHistorySay::Log(std::string_view message) {
    // Trace and tray are independent and either may be absent: an empty function or a null tray is
    // skipped.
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

void KeepWindowsHistory(TPlatform& platform, brennix::ITray* tray,
                        std::function<void(std::string_view)> trace) {
    platform.keepHistory = true;
    // The factory runs later and captures the tray as a plain pointer, so the tray must outlive it
    // and the keepers it opens. The trace is copied for each keeper.
    platform.openHistory =
        [tray, trace](const std::string& settingsPath,
                      const IRecorderClocks* clocks) -> std::unique_ptr<IHistoryKeeper> {
        return HistoryKeeper::Open(settingsPath,
                                   std::make_unique<WindowsHistorySystem>(tray, trace), clocks);
    };
}

} // namespace brennix
