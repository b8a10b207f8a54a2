/*
 * Keeps the whole history in ordered maps, so that the reading and writing calls of IHistorySource
 * work without a file. The Add methods fill the maps with adapters, day sums and hour sums. Days
 * and Hours then walk the stretch of a map that belongs to one adapter, and the quota and
 * threshold calls work on maps of their own. Hours and days are not linked here: whoever adds an
 * hour must add its day too.
 */
#include "history/fake/MemoryHistorySource.h"

namespace brennix::history {

void MemoryHistorySource::AddAdapter(AdapterInfo adapter) {
    adapters_.push_back(std::move(adapter));
}

void MemoryHistorySource::AddDay(const std::string& adapterKey, LocalDate date, ByteCounts bytes) {
    // A missing key starts from a new row. Later calls add to it: 100 and then 50 bytes down leave
    // 150.
    ByteCounts& row = days_[{adapterKey, date}];
    row.down += bytes.down;
    row.up += bytes.up;
}

void MemoryHistorySource::AddHour(const std::string& adapterKey, std::int64_t utcStart,
                                  ByteCounts bytes) {
    ByteCounts& row = hours_[{adapterKey, utcStart}];
    row.down += bytes.down;
    row.up += bytes.up;
}

std::vector<DayRow> MemoryHistorySource::Days(const std::string& adapterKey, LocalDate first,
                                              LocalDate last) {
    ++dayQueries;
    std::vector<DayRow> rows;
    // Keys sort by adapter, then date, so the wanted days lie side by side. The adapter test stops
    // the walk before the next adapter's days, and `last` itself is included.
    for (auto it = days_.lower_bound({adapterKey, first});
         it != days_.end() && it->first.first == adapterKey && it->first.second <= last; ++it) {
        rows.push_back(DayRow{it->first.second, it->second});
    }
    return rows;
}

std::vector<HourRow> MemoryHistorySource::Hours(const std::string& adapterKey, std::int64_t fromUtc,
                                                std::int64_t toUtc) {
    std::vector<HourRow> rows;
    // Here the end is left out: from 3600 to 7200 gives the hour at 3600 but not the one at 7200.
    for (auto it = hours_.lower_bound({adapterKey, fromUtc});
         it != hours_.end() && it->first.first == adapterKey && it->first.second < toUtc; ++it) {
        rows.push_back(HourRow{it->first.second, it->second});
    }
    return rows;
}

std::optional<QuotaSetting> MemoryHistorySource::Quota(const std::string& adapterKey) {
    const auto it = quotas_.find(adapterKey);
    return it == quotas_.end() ? std::nullopt : std::optional<QuotaSetting>(it->second);
}

bool MemoryHistorySource::SetQuota(const std::string& adapterKey,
                                   std::optional<QuotaSetting> quota) {
    if (refuseWrites) {
        return false;
    }
    if (quota) {
        quotas_[adapterKey] = *quota;
    } else {
        quotas_.erase(adapterKey);
    }
    return true;
}

unsigned MemoryHistorySource::FiredThresholds(const std::string& adapterKey,
                                              LocalDate periodStart) {
    const auto it = fired_.find({adapterKey, periodStart});
    return it == fired_.end() ? 0u : it->second;
}

bool MemoryHistorySource::MarkFired(const std::string& adapterKey, LocalDate periodStart,
                                    unsigned thresholds) {
    if (refuseWrites) {
        return false;
    }
    // Bits gather over calls: 1 and then 2 leave 3.
    fired_[{adapterKey, periodStart}] |= thresholds;
    return true;
}

} // namespace brennix::history
