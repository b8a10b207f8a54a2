#include "app/HistoryKeeper.h"

#include "history/HistoryPath.h"

#include <cstdio>

std::unique_ptr<THistoryKeeper> THistoryKeeper::Open(const std::string& settingsPath) {
    const std::string path = brennix::history::HistoryPathFor(settingsPath);
    auto store = std::make_unique<brennix::history::SqliteHistoryStore>(path);
    if (!store->Open()) {
        std::fprintf(stderr, "brennix: no traffic history is kept: %s\n", store->Problem().c_str());
        return nullptr;
    }
    return std::make_unique<THistoryKeeper>(std::move(store));
}

THistoryKeeper::THistoryKeeper(std::unique_ptr<brennix::history::SqliteHistoryStore> store)
    : store_(std::move(store)), bootId_(brennix::history::ReadBootId()),
      recorder_(*store_, zone_, log_) {}

void THistoryKeeper::Tick(const std::vector<brennix::InterfaceRow>& rows,
                          std::string_view selectedDescription) {
    recorder_.Tick(rows, bootId_, brennix::history::ReadSystemClocks(), selectedDescription);
}

void THistoryKeeper::Commit() {
    recorder_.Commit();
}
