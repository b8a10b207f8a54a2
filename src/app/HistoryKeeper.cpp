#include "app/HistoryKeeper.h"

#include "history/HistoryPath.h"
#include "history/Quota.h"

#include <QtGlobal>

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
    if (recorder_.Commits() == checkedCommits_) {
        return;
    }
    checkedCommits_ = recorder_.Commits();
    const brennix::history::LocalDate today = zone_.Local(brennix::history::WallClockUtc()).date;
    quotaTip_.clear();
    if (selectedDescription.empty()) {
        quotaTip_ = brennix::history::QuotaTipLines(*store_, today);
    } else {
        for (const brennix::InterfaceRow& row : rows) {
            if (row.description == selectedDescription) {
                quotaTip_ = brennix::history::QuotaTipLine(
                    *store_, brennix::history::AdapterKey(row), today);
                break;
            }
        }
    }
    brennix::history::CheckQuotas(*store_, notifier_, today);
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
    recorder_.Commit();
}
