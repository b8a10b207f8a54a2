#pragma once

#include "history/HistoryTypes.h"

#include <vector>

namespace brennix::history {

// A run of local calendar days, both ends included.
struct DayRange {
    LocalDate first;
    LocalDate last;
    bool operator==(const DayRange&) const = default;
};

struct RangeTotal {
    DayRange range;
    ByteCounts bytes;
    bool operator==(const RangeTotal&) const = default;
};

int DaysInMonth(int year, int month);

// The day a billing period that starts on `startDay` (1 … 31) begins in the given month:
// the start day, or the month's last day when the month is shorter.
LocalDate PeriodStartIn(int year, int month, int startDay);

// The billing period that holds `date`: from local midnight of its start day to the end of
// the day before the next start.
DayRange BillingPeriodContaining(LocalDate date, int startDay);

// Days of the period still to come, today included; 0 once the period is over.
int DaysLeft(LocalDate today, const DayRange& period);

DayRange CalendarMonthContaining(LocalDate date);
DayRange CalendarYearContaining(LocalDate date);

// Day rows (sorted by date) summed per range; `rangeOf` maps a date to the range that holds
// it. Ranges without rows are left out; the result is sorted by time.
template <typename RangeOf>
std::vector<RangeTotal> SumByRange(const std::vector<DayRow>& days, RangeOf rangeOf) {
    std::vector<RangeTotal> totals;
    for (const DayRow& row : days) {
        if (totals.empty() || row.date > totals.back().range.last ||
            row.date < totals.back().range.first) {
            totals.push_back(RangeTotal{rangeOf(row.date), {}});
        }
        totals.back().bytes.down += row.bytes.down;
        totals.back().bytes.up += row.bytes.up;
    }
    return totals;
}

std::vector<RangeTotal> MonthTotals(const std::vector<DayRow>& days);
std::vector<RangeTotal> YearTotals(const std::vector<DayRow>& days);
// Recomputed from the day rows for any start day, so a new start day applies to the past.
std::vector<RangeTotal> BillingPeriodTotals(const std::vector<DayRow>& days, int startDay);

// The rows whose date lies in `range`, summed.
ByteCounts SumDays(const std::vector<DayRow>& days, const DayRange& range);

} // namespace brennix::history
