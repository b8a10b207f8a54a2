#pragma once

#include "history/HistoryTypes.h"

#include <map>
#include <utility>

namespace brennix::history {

// The history held in memory, for tests and for showing the views without a database.
class MemoryHistorySource final : public IHistorySource {
public:
    void AddAdapter(AdapterInfo adapter);
    // Adds to the day's row (and creates it).
    void AddDay(const std::string& adapterKey, LocalDate date, ByteCounts bytes);
    void AddHour(const std::string& adapterKey, std::int64_t utcStart, ByteCounts bytes);

    std::vector<AdapterInfo> Adapters() override { return adapters_; }
    std::vector<DayRow> Days(const std::string& adapterKey, LocalDate first,
                             LocalDate last) override;
    std::vector<HourRow> Hours(const std::string& adapterKey, std::int64_t fromUtc,
                               std::int64_t toUtc) override;
    std::optional<QuotaSetting> Quota(const std::string& adapterKey) override;
    bool SetQuota(const std::string& adapterKey, std::optional<QuotaSetting> quota) override;
    unsigned FiredThresholds(const std::string& adapterKey, LocalDate periodStart) override;
    bool MarkFired(const std::string& adapterKey, LocalDate periodStart,
                   unsigned thresholds) override;

    int dayQueries = 0;
    // Quotas and fired thresholds are refused, as by a store that cannot be written.
    bool refuseWrites = false;

private:
    std::vector<AdapterInfo> adapters_;
    std::map<std::pair<std::string, LocalDate>, ByteCounts> days_;
    std::map<std::pair<std::string, std::int64_t>, ByteCounts> hours_;
    std::map<std::string, QuotaSetting> quotas_;
    std::map<std::pair<std::string, LocalDate>, unsigned> fired_;
};

} // namespace brennix::history
