/*
 * Maps a date to the calendar month, calendar year or billing period that holds it, and sums day
 * rows over such ranges. The totals functions pass a date-to-range function to SumByRange, which
 * calls it only when a row falls outside the range last opened, so their rows must come sorted by
 * date. Nothing here keeps state.
 */
#include "history/Periods.h"

#include "history/LocalTime.h"

#include <algorithm>

namespace brennix::history {

int DaysInMonth(int year, int month) {
    const LocalDate first{year, month, 1};
    const LocalDate next = month == 12 ? LocalDate{year + 1, 1, 1} : LocalDate{year, month + 1, 1};
    return static_cast<int>(DaysBetween(first, next));
}

// The clamp also pulls values below 1 up to the first: day 31 in April gives the 30th, day 0 the
// 1st.
LocalDate PeriodStartIn(int year, int month, int startDay) {
    return LocalDate{year, month, std::clamp(startDay, 1, DaysInMonth(year, month))};
}

namespace {

LocalDate NextMonth(LocalDate d) {
    return d.month == 12 ? LocalDate{d.year + 1, 1, 1} : LocalDate{d.year, d.month + 1, 1};
}
LocalDate PreviousMonth(LocalDate d) {
    return d.month == 1 ? LocalDate{d.year - 1, 12, 1} : LocalDate{d.year, d.month - 1, 1};
}

} // namespace

DayRange BillingPeriodContaining(LocalDate date, int startDay) {
    LocalDate start = PeriodStartIn(date.year, date.month, startDay);
    // With start day 31, 15 March 2023 lies before 31 March, so its period is 28 February to 30
    // March.
    if (date < start) {
        const LocalDate before = PreviousMonth(date);
        start = PeriodStartIn(before.year, before.month, startDay);
    }
    // Clamps the original startDay again instead of reusing start.day, so a short month does not
    // shift the starts after it.
    const LocalDate after = NextMonth(start);
    return DayRange{start, AddDays(PeriodStartIn(after.year, after.month, startDay), -1)};
}

int DaysLeft(LocalDate today, const DayRange& period) {
    if (today > period.last) {
        return 0;
    }
    // Before the period begins, its full length is returned.
    const LocalDate from = std::max(today, period.first);
    return static_cast<int>(DaysBetween(from, period.last) + 1);
}

DayRange CalendarMonthContaining(LocalDate date) {
    return DayRange{LocalDate{date.year, date.month, 1},
                    LocalDate{date.year, date.month, DaysInMonth(date.year, date.month)}};
}

DayRange CalendarYearContaining(LocalDate date) {
    return DayRange{LocalDate{date.year, 1, 1}, LocalDate{date.year, 12, 31}};
}

std::vector<RangeTotal> MonthTotals(const std::vector<DayRow>& days) {
    return SumByRange(days, CalendarMonthContaining);
}

std::vector<RangeTotal> YearTotals(const std::vector<DayRow>& days) {
    return SumByRange(days, CalendarYearContaining);
}

std::vector<RangeTotal> BillingPeriodTotals(const std::vector<DayRow>& days, int startDay) {
    return SumByRange(days,
                      [startDay](LocalDate d) { return BillingPeriodContaining(d, startDay); });
}

ByteCounts SumDays(const std::vector<DayRow>& days, const DayRange& range) {
    ByteCounts sum;
    for (const DayRow& row : days) {
        if (row.date >= range.first && row.date <= range.last) {
            sum.down += row.bytes.down;
            sum.up += row.bytes.up;
        }
    }
    return sum;
}

} // namespace brennix::history
