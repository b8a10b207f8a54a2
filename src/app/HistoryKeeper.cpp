#include "app/HistoryKeeper.h"

#include "history/HistoryPath.h"
#include "history/Quota.h"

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
    : store_(std::move(store)), clocks_(clocks != nullptr ? *clocks : systemClocks_),
      bootId_(brennix::history::ReadBootId()), recorder_(*store_, zone_, log_) {}

bool THistoryKeeper::Tick(const std::vector<brennix::InterfaceRow>& rows,
                          std::string_view selectedDescription) {
    const brennix::history::RecorderClocks now = clocks_.Now();
    const std::size_t before = recorder_.Commits();
    recorder_.Tick(rows, bootId_, now, selectedDescription);
    const bool committed = recorder_.Commits() != before;
    if (recorder_.Commits() == checkedCommits_) {
        return committed;
    }
    checkedCommits_ = recorder_.Commits();
    const brennix::history::LocalDate today = zone_.Local(now.utc).date;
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
    brennix::history::CheckQuotas(*store_, notifier_, today, announced_);
    if (announced_.unrecorded > 0 && !unrecordedSaid_) {
        unrecordedSaid_ = true;
        log_.Log("brennix: the traffic history cannot record a data-limit notification (" +
                 store_->Problem() + "); it is not shown again until the monitor restarts.");
    }
    return committed;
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
