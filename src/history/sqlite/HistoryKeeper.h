#pragma once

#include "history/HistoryKeeping.h"
#include "history/RunningHistory.h"
#include "history/sqlite/SqliteHistoryStore.h"

#include <memory>
#include <string>

namespace brennix::history {

// What a system gives the running monitor's history beside the database: its clocks and time
// zone, where the history's messages and a passed data limit are said, and the name of this
// boot.
class IHistorySystem {
public:
    virtual ~IHistorySystem() = default;
    virtual const IRecorderClocks& Clocks() const = 0;
    virtual ITimeZone& Zone() = 0;
    virtual ILogSink& Log() = 0;
    virtual IDesktopNotifier& Notifier() = 0;
    // The name of this boot, read at `now`; `store` holds the baselines of earlier boots.
    virtual std::string BootId(SqliteHistoryStore& store, const RecorderClocks& now) = 0;
};

// The running monitor's traffic history in the database beside its settings file, the same
// on every system: the store opened for writing and the running history wired to it.
class HistoryKeeper final : public IHistoryKeeper {
public:
    // Null when the database cannot be opened for writing (another monitor writes it, it is
    // read-only, damaged or another program's): said once through the system's log, and the
    // monitor runs without a history. `clocks` are the system's where none are given.
    static std::unique_ptr<HistoryKeeper> Open(const std::string& settingsPath,
                                               std::unique_ptr<IHistorySystem> system,
                                               const IRecorderClocks* clocks = nullptr);

    HistoryKeeper(std::unique_ptr<SqliteHistoryStore> store, std::unique_ptr<IHistorySystem> system,
                  const IRecorderClocks* clocks = nullptr);

    bool Tick(const std::vector<InterfaceRow>& rows,
              std::string_view selectedDescription) override {
        return running_.Tick(rows, selectedDescription);
    }
    void Commit() override { running_.Commit(); }
    void CommitAtExit() override { running_.CommitAtExit(); }
    const std::string& QuotaTip() const override { return running_.QuotaTip(); }
    void OnQuotaTipChanged(std::function<void()> changed) override {
        running_.OnQuotaTipChanged(std::move(changed));
    }
    IHistorySource& Store() override { return running_.WindowSource(); }
    const ITimeZone& Zone() const override { return system_->Zone(); }

private:
    std::unique_ptr<SqliteHistoryStore> store_;
    std::unique_ptr<IHistorySystem> system_;
    const IRecorderClocks& clocks_;
    RunningHistory running_;
};

} // namespace brennix::history
