#pragma once

#include "history/HistoryTypes.h"

#include <functional>

namespace brennix::history {

// The history as a window reads it, with one more duty: a data limit stored through it is
// told to `stored`, so what shows the limit elsewhere (the tray tip) follows at once.
class QuotaWatchingSource final : public IHistorySource {
public:
    QuotaWatchingSource(IHistorySource& source, std::function<void()> stored)
        : source_(source), stored_(std::move(stored)) {}

    std::vector<AdapterInfo> Adapters() override { return source_.Adapters(); }
    std::vector<DayRow> Days(const std::string& adapterKey, LocalDate first,
                             LocalDate last) override {
        return source_.Days(adapterKey, first, last);
    }
    std::vector<HourRow> Hours(const std::string& adapterKey, std::int64_t fromUtc,
                               std::int64_t toUtc) override {
        return source_.Hours(adapterKey, fromUtc, toUtc);
    }
    std::optional<QuotaSetting> Quota(const std::string& adapterKey) override {
        return source_.Quota(adapterKey);
    }
    bool SetQuota(const std::string& adapterKey, std::optional<QuotaSetting> quota) override;
    unsigned FiredThresholds(const std::string& adapterKey, LocalDate periodStart) override {
        return source_.FiredThresholds(adapterKey, periodStart);
    }
    bool MarkFired(const std::string& adapterKey, LocalDate periodStart,
                   unsigned thresholds) override {
        return source_.MarkFired(adapterKey, periodStart, thresholds);
    }

private:
    IHistorySource& source_;
    std::function<void()> stored_;
};

} // namespace brennix::history
