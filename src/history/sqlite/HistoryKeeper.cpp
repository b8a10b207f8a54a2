/*
 * Opens the history database that belongs to a settings file and wires it, with the system's
 * clocks, zone, log and notifier, to the running history.
 */
#include "history/sqlite/HistoryKeeper.h"

#include "history/HistoryPath.h"

namespace brennix::history {

std::unique_ptr<HistoryKeeper> HistoryKeeper::Open(const std::string& settingsPath,
                                                   std::unique_ptr<IHistorySystem> system,
                                                   const IRecorderClocks* clocks) {
    auto store = std::make_unique<SqliteHistoryStore>(HistoryPathFor(settingsPath));
    if (!store->Open()) {
        system->Log().Log("brennix: no traffic history is kept: " + store->Problem());
        return nullptr;
    }
    return std::make_unique<HistoryKeeper>(std::move(store), std::move(system), clocks);
}

// Members are initialised in the order the class declares them: the store, which must already be
// open, and the system come before `running_`, which refers to both and is destroyed first.
HistoryKeeper::HistoryKeeper(std::unique_ptr<SqliteHistoryStore> store,
                             std::unique_ptr<IHistorySystem> system, const IRecorderClocks* clocks)
    : store_(std::move(store)), system_(std::move(system)),
      clocks_(clocks != nullptr ? *clocks : system_->Clocks()),
      running_(*store_, *store_, clocks_, system_->Zone(), system_->Log(), system_->Notifier(),
               system_->BootId(*store_, clocks_.Now())) {}

} // namespace brennix::history
