#include "app/HistoryKeeper.h"

#include "history/HistoryPath.h"

#include <QtGlobal>

#include <cstdio>

std::unique_ptr<THistoryKeeper>
THistoryKeeper::Open(const std::string& settingsPath,
                     const brennix::history::IRecorderClocks* clocks) {
    const std::string path = brennix::history::HistoryPathFor(settingsPath);
    auto store = std::make_unique<brennix::history::SqliteHistoryStore>(path);
    if (!store->Open()) {
        std::fprintf(stderr, "brennix: no traffic history is kept: %s\n", store->Problem().c_str());
        return nullptr;
    }
    return std::make_unique<THistoryKeeper>(std::move(store), clocks);
}

THistoryKeeper::THistoryKeeper(std::unique_ptr<brennix::history::SqliteHistoryStore> store,
                               const brennix::history::IRecorderClocks* clocks)
    : store_(std::move(store)),
      running_(*store_, *store_, clocks != nullptr ? *clocks : systemClocks_, zone_, log_,
               notifier_, brennix::history::ReadBootId()) {}

bool THistoryKeeper::Tick(const std::vector<brennix::InterfaceRow>& rows,
                          std::string_view selectedDescription) {
    return running_.Tick(rows, selectedDescription);
}

void THistoryKeeper::SessionNotifier::Notify(std::string_view summary, std::string_view body) {
    if (!bus_) {
        if (!qEnvironmentVariableIsSet("DBUS_SESSION_BUS_ADDRESS")) {
            return;
        }
        bus_.emplace();
    }
    bus_->Notify(summary, body);
}

void THistoryKeeper::Commit() {
    running_.Commit();
}

void THistoryKeeper::CommitAtExit() {
    running_.CommitAtExit();
}
