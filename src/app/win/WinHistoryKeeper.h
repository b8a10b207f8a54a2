#pragma once

#include "history/RunningHistory.h"
#include "history/sqlite/SqliteHistoryStore.h"
#include "history/win/WinClocks.h"
#include "history/win/WinTimeZone.h"
#include "monitor/HistoryKeeping.h"
#include "platform/Tray.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

struct TPlatform;

// Where brennix.exe says what a person should know about its history: the trace (for tests
// and bug reports) and the tray's balloon.
class TWinHistorySay final : public brennix::history::ILogSink, public brennix::IDesktopNotifier {
public:
    TWinHistorySay(brennix::ITray* tray, std::function<void(std::string_view)> trace)
        : tray_(tray), trace_(std::move(trace)) {}
    // A message of the recorder: traced, and shown in a balloon.
    void Log(std::string_view message) override;
    // A passed data limit: a balloon, and a trace line.
    void Notify(std::string_view summary, std::string_view body) override;

private:
    brennix::ITray* tray_;
    std::function<void(std::string_view)> trace_;
};

// brennix.exe's traffic history: the database beside the settings file, the Windows clocks
// and zone, a boot known by its boot time, and data limits announced in the tray's balloon.
class TWinHistoryKeeper final : public IHistoryKeeper {
public:
    // Null when the database cannot be opened for writing; that is said once (trace and
    // balloon) and the monitor runs without a history.
    static std::unique_ptr<TWinHistoryKeeper> Open(const std::string& settingsPath,
                                                   const brennix::history::IRecorderClocks* clocks,
                                                   brennix::ITray* tray,
                                                   std::function<void(std::string_view)> trace);

    TWinHistoryKeeper(std::unique_ptr<brennix::history::SqliteHistoryStore> store,
                      const brennix::history::IRecorderClocks* clocks, brennix::ITray* tray,
                      std::function<void(std::string_view)> trace);

    bool Tick(const std::vector<brennix::InterfaceRow>& rows,
              std::string_view selectedDescription) override {
        return running_.Tick(rows, selectedDescription);
    }
    void Commit() override { running_.Commit(); }
    void CommitAtExit() override { running_.CommitAtExit(); }
    const std::string& QuotaTip() const override { return running_.QuotaTip(); }
    void OnQuotaTipChanged(std::function<void()> changed) override {
        running_.OnQuotaTipChanged(std::move(changed));
    }
    // The history as the history window reads it: a limit stored there renews the tray tip.
    brennix::history::IHistorySource& WindowSource() { return running_.WindowSource(); }

    brennix::history::SqliteHistoryStore& Store() { return *store_; }
    const brennix::history::ITimeZone& Zone() const { return zone_; }

private:
    std::unique_ptr<brennix::history::SqliteHistoryStore> store_;
    brennix::history::WindowsClocks systemClocks_;
    brennix::history::WindowsTimeZone zone_;
    TWinHistorySay say_;
    brennix::history::RunningHistory running_;
};

// Makes the monitor keep its history with TWinHistoryKeeper.
void KeepWindowsHistory(TPlatform& platform, brennix::ITray* tray,
                        std::function<void(std::string_view)> trace);
