/*
 * Checks the calendar arithmetic that groups day rows into months, years and billing periods, and
 * the conversion of an instant to local time at a fixed offset. Tables of worked dates pin down
 * the edges, and a sweep over four years shows that periods leave no gap for any start day. The
 * summing tests share one list of day rows, from which the totals are derived anew for each
 * grouping.
 */
#include "history/Periods.h"
#include "history/LocalTime.h"

#include <gtest/gtest.h>

using namespace brennix::history;

namespace {

struct PeriodCase {
    LocalDate date;
    int startDay;
    DayRange period;
    // Today is included, so the last day of a period gives 1, not 0.
    int daysLeft; // with `date` as today
};

// GoogleTest finds this by argument-dependent lookup and uses it to name a failing case; without
// it the struct would be printed as raw bytes.
void PrintTo(const PeriodCase& c, std::ostream* os) {
    *os << c.date.year << "-" << c.date.month << "-" << c.date.day << " start " << c.startDay;
}

// The start is clamped for each month separately. With start day 31, February 2024 begins its
// period on the 29th, so 28 February still belongs to the one from 31 January. The period from 29
// February then ends on 30 March, the day before the next start, and has 31 days.
const PeriodCase kPeriods[] = {
    // Start day 1: calendar months, across the end of February and of the year.
    {{2024, 2, 29}, 1, {{2024, 2, 1}, {2024, 2, 29}}, 1},
    {{2023, 2, 28}, 1, {{2023, 2, 1}, {2023, 2, 28}}, 1},
    {{2024, 3, 1}, 1, {{2024, 3, 1}, {2024, 3, 31}}, 31},
    {{2023, 12, 31}, 1, {{2023, 12, 1}, {2023, 12, 31}}, 1},
    {{2024, 1, 1}, 1, {{2024, 1, 1}, {2024, 1, 31}}, 31},
    // Start day 15: the period spans two months and the turn of the year.
    {{2024, 2, 14}, 15, {{2024, 1, 15}, {2024, 2, 14}}, 1},
    {{2024, 2, 15}, 15, {{2024, 2, 15}, {2024, 3, 14}}, 29},
    {{2023, 2, 15}, 15, {{2023, 2, 15}, {2023, 3, 14}}, 28},
    {{2023, 12, 31}, 15, {{2023, 12, 15}, {2024, 1, 14}}, 15},
    {{2024, 1, 14}, 15, {{2023, 12, 15}, {2024, 1, 14}}, 1},
    // Start day 31, clamped to the last day of shorter months.
    {{2024, 2, 28}, 31, {{2024, 1, 31}, {2024, 2, 28}}, 1},
    {{2024, 2, 29}, 31, {{2024, 2, 29}, {2024, 3, 30}}, 31},
    {{2023, 2, 27}, 31, {{2023, 1, 31}, {2023, 2, 27}}, 1},
    {{2023, 2, 28}, 31, {{2023, 2, 28}, {2023, 3, 30}}, 31},
    {{2024, 3, 31}, 31, {{2024, 3, 31}, {2024, 4, 29}}, 30},
    {{2024, 4, 30}, 31, {{2024, 4, 30}, {2024, 5, 30}}, 31},
    {{2023, 12, 31}, 31, {{2023, 12, 31}, {2024, 1, 30}}, 31},
    {{2024, 1, 30}, 31, {{2023, 12, 31}, {2024, 1, 30}}, 1},
    // Start day 30 in February of a common year.
    {{2023, 2, 28}, 30, {{2023, 2, 28}, {2023, 3, 29}}, 30},
    {{2023, 3, 29}, 30, {{2023, 2, 28}, {2023, 3, 29}}, 1},
};

class BillingPeriodTable : public ::testing::TestWithParam<PeriodCase> {};

TEST_P(BillingPeriodTable, HoldsTheDateAndCountsTheDaysLeft) {
    const PeriodCase& c = GetParam();
    const DayRange period = BillingPeriodContaining(c.date, c.startDay);
    EXPECT_EQ(period, c.period);
    EXPECT_EQ(DaysLeft(c.date, period), c.daysLeft);
}

// A TEST_P body runs only for the parameters instantiated here, once per table row.
INSTANTIATE_TEST_SUITE_P(StartDays, BillingPeriodTable, ::testing::ValuesIn(kPeriods));

// Every day of four years lies in exactly one period, and consecutive periods touch: no day
// is counted twice or lost, whatever the start day.
TEST(BillingPeriods, TileTheCalendarForEveryStartDay) {
    for (int startDay = 1; startDay <= 31; ++startDay) {
        // Starts with the day before the sweep, so that with start day 1 the very first day, which
        // opens a new period, has a neighbour to be compared with.
        DayRange previous = BillingPeriodContaining({2022, 12, 31}, startDay);
        for (LocalDate d{2023, 1, 1}; d <= LocalDate{2026, 12, 31}; d = AddDays(d, 1)) {
            const DayRange period = BillingPeriodContaining(d, startDay);
            ASSERT_LE(period.first, d) << startDay;
            ASSERT_GE(period.last, d) << startDay;
            // Days advance one at a time, so a change is seen on the first day of the new period.
            // That is why the month of d is the month to ask PeriodStartIn for, and why the old
            // end plus one day must be the new start.
            if (period != previous) {
                ASSERT_EQ(AddDays(previous.last, 1), period.first) << startDay;
                ASSERT_EQ(period.first, PeriodStartIn(d.year, d.month, startDay)) << startDay;
            }
            previous = period;
        }
    }
}

TEST(BillingPeriods, DaysLeftIsZeroOnceThePeriodIsOverAndTheWholePeriodBeforeIt) {
    const DayRange period{{2024, 2, 15}, {2024, 3, 14}};
    EXPECT_EQ(DaysLeft({2024, 3, 15}, period), 0);
    // Before the period the count stops at its full length: 15 days in February and 14 in March
    // make 29.
    EXPECT_EQ(DaysLeft({2024, 2, 1}, period), 29);
}

// The rows are in date order. The download counts are powers of two, so a sum reveals exactly
// which rows went into it: 7 can only be 1 + 2 + 4. Uploads are ten times as large, so mixed-up
// directions show at once.
const std::vector<DayRow> kDays = {
    {{2023, 12, 14}, {1, 10}},  {{2023, 12, 15}, {2, 20}},   {{2023, 12, 31}, {4, 40}},
    {{2024, 1, 1}, {8, 80}},    {{2024, 1, 14}, {16, 160}},  {{2024, 1, 15}, {32, 320}},
    {{2024, 2, 29}, {64, 640}}, {{2024, 3, 1}, {128, 1280}},
};

TEST(DaySums, MonthsAndYearsAreSummedFromDayRows) {
    EXPECT_EQ(MonthTotals(kDays), (std::vector<RangeTotal>{
                                      {{{2023, 12, 1}, {2023, 12, 31}}, {7, 70}},
                                      {{{2024, 1, 1}, {2024, 1, 31}}, {56, 560}},
                                      {{{2024, 2, 1}, {2024, 2, 29}}, {64, 640}},
                                      {{{2024, 3, 1}, {2024, 3, 31}}, {128, 1280}},
                                  }));
    EXPECT_EQ(YearTotals(kDays), (std::vector<RangeTotal>{
                                     {{{2023, 1, 1}, {2023, 12, 31}}, {7, 70}},
                                     {{{2024, 1, 1}, {2024, 12, 31}}, {248, 2480}},
                                 }));
}

// The periods come from the day rows each time, so a new start day regroups the past.
TEST(DaySums, BillingPeriodsFollowAChangedStartDay) {
    // The second period takes 2 + 4 + 8 + 16 = 30, and the last one joins February and March rows,
    // 64 + 128 = 192.
    EXPECT_EQ(BillingPeriodTotals(kDays, 15), (std::vector<RangeTotal>{
                                                  {{{2023, 11, 15}, {2023, 12, 14}}, {1, 10}},
                                                  {{{2023, 12, 15}, {2024, 1, 14}}, {30, 300}},
                                                  {{{2024, 1, 15}, {2024, 2, 14}}, {32, 320}},
                                                  {{{2024, 2, 15}, {2024, 3, 14}}, {192, 1920}},
                                              }));
    // Start day 31 becomes 30 in November. No row falls between 31 January and 28 February, and
    // that period is left out rather than listed with zeros.
    EXPECT_EQ(BillingPeriodTotals(kDays, 31), (std::vector<RangeTotal>{
                                                  {{{2023, 11, 30}, {2023, 12, 30}}, {3, 30}},
                                                  {{{2023, 12, 31}, {2024, 1, 30}}, {60, 600}},
                                                  {{{2024, 2, 29}, {2024, 3, 30}}, {192, 1920}},
                                              }));
}

TEST(DaySums, SumDaysTakesOnlyTheRowsInsideTheRange) {
    // Both ends are inclusive: the 2 of 15 December and the 16 of 14 January are part of the 30. A
    // range without rows sums to zero.
    EXPECT_EQ(SumDays(kDays, {{2023, 12, 15}, {2024, 1, 14}}), (ByteCounts{30, 300}));
    EXPECT_EQ(SumDays(kDays, {{2025, 1, 1}, {2025, 1, 31}}), (ByteCounts{}));
}

struct ZoneCase {
    std::int64_t offset;
    std::int64_t utc;
    LocalTime local;
};

// The last case needs division that rounds down. -1 - 34200 is -34201 seconds, which is day -1
// plus 52199 seconds, or 14:29:59; rounding towards zero would give day 0 and a negative time.
const ZoneCase kZones[] = {
    {0, 0, {{1970, 1, 1}, 0, 0, 0, 0}},
    {5 * 3600 + 1800, 1709148600, {{2024, 2, 29}, 1, 0, 0, 19800}}, // 2024-02-28 19:30 UTC
    {-5 * 3600,
     1704085200 - 1,
     {{2023, 12, 31}, 23, 59, 59, -18000}},                       // New York, a second to the year
    {-3600 * 9 - 1800, -1, {{1969, 12, 31}, 14, 29, 59, -34200}}, // before the epoch
};

TEST(FixedOffsetZone, GivesTheLocalDateAndTimeOfAnInstant) {
    for (const ZoneCase& c : kZones) {
        EXPECT_EQ(FixedOffsetZone(c.offset).Local(c.utc), c.local) << c.offset << " " << c.utc;
    }
}

} // namespace
