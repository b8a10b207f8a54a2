#pragma once

#include "history/LocalTime.h"
#include "history/RunningHistory.h"
#include "history/posix/SystemClocks.h"
#include "history/sqlite/SqliteHistoryStore.h"
#include "monitor/HistoryKeeping.h"
#include "platform/InterfaceTable.h"
#include "platform/dbus/DBusNotifier.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The running monitor's traffic history: the database beside the settings file, the clocks
// (the system's, or a test's) and time zone, and the recorder that writes into it.
class THistoryKeeper final : public IHistoryKeeper {
public:
    // Null when the database cannot be opened for writing (another monitor writes it, it is
    // read-only); that is said once on stderr and the monitor runs without a history.
    // `clocks` are the system's where none are given.
    static std::unique_ptr<THistoryKeeper>
    Open(const std::string& settingsPath,
         const brennix::history::IRecorderClocks* clocks = nullptr);

    explicit THistoryKeeper(std::unique_ptr<brennix::history::SqliteHistoryStore> store,
                            const brennix::history::IRecorderClocks* clocks = nullptr);

    // The interface rows of one sampling tick, read just now. After each commit the data
    // limits are looked at again: the tip line is renewed and a threshold newly passed is
    // announced on the desktop, once per billing period. True when the tick wrote a commit.
    bool Tick(const std::vector<brennix::InterfaceRow>& rows,
              std::string_view selectedDescription) override;
    void Commit() override;
    void CommitAtExit() override;

    brennix::history::SqliteHistoryStore& Store() { return *store_; }
    // The data-limit line(s) for the tray tip: the chosen adapter's, or every limited
    // adapter's when all are shown; empty when no limit is set.
    const std::string& QuotaTip() const override { return running_.QuotaTip(); }
    void OnQuotaTipChanged(std::function<void()> changed) override {
        running_.OnQuotaTipChanged(std::move(changed));
    }
    // The history as the history window reads it: a limit stored there renews the tray tip.
    brennix::history::IHistorySource& WindowSource() { return running_.WindowSource(); }

private:
    std::unique_ptr<brennix::history::SqliteHistoryStore> store_;
    brennix::history::SystemClocks systemClocks_;
    brennix::history::SystemTimeZone zone_;
    brennix::history::StderrLog log_;
    // Connects to the session bus only when there is something to announce, and only to a
    // bus the session names: asking for the bus where none is running makes the D-Bus
    // library start one, which can hold the monitor up for many seconds.
    class SessionNotifier final : public brennix::IDesktopNotifier {
    public:
        void Notify(std::string_view summary, std::string_view body) override;

    private:
        std::optional<brennix::DBusNotifier> bus_;
    };
    SessionNotifier notifier_;
    brennix::history::RunningHistory running_;
};
