/*
 * Checks what a history view contains for a given store, time zone and moment, with no controls
 * involved. Most tests file hour or day rows in an in-memory source and hand it with a request to
 * BuildHistoryView, which settles the adapter, the tab, the rows within reach and the quota bar;
 * the resulting labels, texts and fractions are then compared. Others call the label functions or
 * CompleteRows directly, and the last one checks that generated hour and day rows agree. A test
 * that changes the source builds its view anew.
 */
#include "history/HistoryView.h"
#include "history/fake/GeneratedTraffic.h"
#include "history/fake/MemoryHistorySource.h"

#include <gtest/gtest.h>
#include <map>

using namespace brennix::history;

namespace {

constexpr std::uint64_t GB = 1000000000;
constexpr std::uint64_t MB = 1000000;

// 2024-03-10 15:20 UTC, a Sunday; the fixture's zone is UTC+1.
constexpr std::int64_t kNow = 1710084000;

class HistoryViewFixture : public ::testing::Test {
protected:
    HistoryViewFixture() {
        source.AddAdapter(AdapterInfo{"eth0", "eth0", "52:54:00:12:34:56"});
        source.AddAdapter(AdapterInfo{"wlan0", "wlan0", ""});
    }
    // The moment is fixed at kNow, so no expectation depends on the real clock; "." is the decimal
    // point of the texts.
    HistoryView Build(HistoryTab tab, const std::string& key = "eth0") {
        return BuildHistoryView(source, zone, HistoryRequest{key, tab, kNow, "."});
    }
    static std::vector<std::string> Labels(const HistoryView& view) {
        std::vector<std::string> labels;
        for (const HistoryRow& row : view.rows) {
            labels.push_back(row.label);
        }
        return labels;
    }

    MemoryHistorySource source;
    FixedOffsetZone zone{3600};
};

TEST_F(HistoryViewFixture, HoursAreTheLast48NewestFirstInLocalTime) {
    // Rows are filed under the UTC start of their hour. The window is the running hour and the 47
    // before it; the older row or the other adapter's would push the total from megabytes into
    // gigabytes.
    const std::int64_t hourStart = kNow - 20 * 60; // 15:00 UTC, 16:00 local
    source.AddHour("eth0", hourStart, {3 * MB, 1 * MB});
    source.AddHour("eth0", hourStart - 47 * 3600, {1 * MB, 0}); // the oldest shown
    source.AddHour("eth0", hourStart - 48 * 3600, {9 * GB, 0}); // one too old
    source.AddHour("wlan0", hourStart, {7 * GB, 0});            // another adapter
    const HistoryView view = Build(HistoryTab::Hours);
    // Hours without a row in the source get no line, hence two labels and not 48.
    EXPECT_EQ(Labels(view), (std::vector<std::string>{"Sun 10 Mar 16:00", "Fri 8 Mar 17:00"}));
    EXPECT_EQ(view.rows[0].downText, "2.86 MB");
    EXPECT_EQ(view.rows[0].upText, "0.95 MB");
    EXPECT_EQ(view.rows[0].totalText, "3.81 MB");
    EXPECT_EQ(view.totalText, "4.77 MB");
}

TEST_F(HistoryViewFixture, DaysReachBack60DaysAndMonthsAllTheWay) {
    const LocalDate today{2024, 3, 10};
    source.AddDay("eth0", today, {1 * GB, 0});
    // Today is the first of the 60 days, so the oldest lies 59 days back.
    source.AddDay("eth0", AddDays(today, -59), {2 * GB, 0}); // 11 Jan, still shown
    source.AddDay("eth0", AddDays(today, -60), {4 * GB, 0});
    source.AddDay("eth0", {2021, 6, 30}, {8 * GB, 0});
    EXPECT_EQ(Labels(Build(HistoryTab::Days)),
              (std::vector<std::string>{"Sun 10 Mar 2024", "Thu 11 Jan 2024"}));
    const HistoryView months = Build(HistoryTab::Months);
    EXPECT_EQ(Labels(months),
              (std::vector<std::string>{"March 2024", "January 2024", "June 2021"}));
    // January includes the 10th, which the Days tab has dropped: 2 GB + 4 GB are 6000000000 bytes,
    // or 5.59 GB.
    EXPECT_EQ(months.rows[1].totalText, "5.59 GB");
}

// The clock was once a week ahead: what was counted then is still shown, above today.
TEST_F(HistoryViewFixture, RowsFiledAfterTodayAreShownToo) {
    source.AddDay("eth0", {2024, 3, 17}, {2 * GB, 0});
    source.AddDay("eth0", {2024, 3, 10}, {1 * GB, 0});
    source.AddHour("eth0", kNow + 7 * 24 * 3600, {3 * MB, 0});
    EXPECT_EQ(Labels(Build(HistoryTab::Days)),
              (std::vector<std::string>{"Sun 17 Mar 2024", "Sun 10 Mar 2024"}));
    EXPECT_EQ(Build(HistoryTab::Months).rows.at(0).totalText, "2.79 GB");
    EXPECT_EQ(Build(HistoryTab::Hours).rows.size(), 1u);
}

// The busiest row fills the bar; every row's download and upload parts are shares of it.
TEST_F(HistoryViewFixture, BarFractionsAreSharesOfTheBusiestRow) {
    std::vector<HistoryRow> rows(3);
    rows[0].bytes = {300, 100};
    rows[1].bytes = {100, 100};
    rows[2].bytes = {0, 0};
    // Needs only the bytes of each row. The busiest row has 400 in all, so row 0 gets 300/400 and
    // 100/400, row 1 gets 100/400 twice and the empty row gets zeros.
    CompleteRows(rows, ".");
    struct Fractions {
        double down, up;
    };
    const Fractions expected[] = {{0.75, 0.25}, {0.25, 0.25}, {0, 0}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_DOUBLE_EQ(rows[i].downFraction, expected[i].down) << i;
        EXPECT_DOUBLE_EQ(rows[i].upFraction, expected[i].up) << i;
    }
}

TEST_F(HistoryViewFixture, BillingPeriodsAndTheQuotaBarComeWithAQuota) {
    source.AddDay("eth0", {2024, 2, 14}, {10 * GB, 0});
    source.AddDay("eth0", {2024, 2, 15}, {30 * GB, 11 * GB});
    source.AddDay("eth0", {2024, 3, 10}, {0, 0});

    // Without a quota there are no billing periods, so the request falls back to Months.
    HistoryView view = Build(HistoryTab::BillingPeriods);
    EXPECT_EQ(view.tabs,
              (std::vector<HistoryTab>{HistoryTab::Hours, HistoryTab::Days, HistoryTab::Months}));
    EXPECT_EQ(view.tab, HistoryTab::Months);
    EXPECT_FALSE(view.quota.shown);

    // Periods start on the 15th, so 14 February closes the earlier one. The current one has used
    // 30 + 11 = 41 GB, and the 59000000000 bytes left over 5 days, 10 to 14 March, make 10.99 GB a
    // day.
    source.SetQuota("eth0", QuotaSetting{100 * GB, QuotaDirection::Total, 15});
    view = Build(HistoryTab::BillingPeriods);
    EXPECT_EQ(view.tab, HistoryTab::BillingPeriods);
    EXPECT_EQ(view.tabs.back(), HistoryTab::BillingPeriods);
    EXPECT_EQ(Labels(view),
              (std::vector<std::string>{"15 Feb – 14 Mar 2024", "15 Jan – 14 Feb 2024"}));
    ASSERT_TRUE(view.quota.shown);
    EXPECT_DOUBLE_EQ(view.quota.usedFraction, 0.41);
    EXPECT_FALSE(view.quota.overLimit);
    // A limit is a byte count: 100 × 10^9 bytes are 93.13 of the program's gigabytes.
    EXPECT_EQ(view.quota.text, "38.18 GB / 93.13 GB · 5 days left · ≈ 10.99 GB/day");
    EXPECT_EQ(view.quota.period, "15 Feb – 14 Mar 2024");

    // Only downloads count now. 30 GB of 20 would be 1.5, but the fraction stops at 1.0 and
    // overLimit tells the rest; in the text the excess takes the place of the daily allowance.
    source.SetQuota("eth0", QuotaSetting{20 * GB, QuotaDirection::Down, 15});
    view = Build(HistoryTab::Days);
    EXPECT_DOUBLE_EQ(view.quota.usedFraction, 1.0);
    EXPECT_TRUE(view.quota.overLimit);
    EXPECT_EQ(view.quota.text, "27.94 GB / 18.63 GB · 9.31 GB over the limit · 5 days left");
}

TEST_F(HistoryViewFixture, TheAdapterIsChosenByKeyOrTheFirstOne) {
    source.AddDay("wlan0", {2024, 3, 10}, {1 * GB, 0});
    EXPECT_EQ(Build(HistoryTab::Days, "wlan0").adapter, 1);
    EXPECT_EQ(Build(HistoryTab::Days, "wlan0").rows.size(), 1u);
    // An unknown key falls back to the first adapter. Only a source with no adapters gives -1, so
    // the value needs a check before it serves as an index.
    EXPECT_EQ(Build(HistoryTab::Days, "gone0").adapter, 0);
    MemoryHistorySource empty;
    const HistoryView none =
        BuildHistoryView(empty, zone, HistoryRequest{"", HistoryTab::Days, kNow});
    EXPECT_EQ(none.adapter, -1);
    EXPECT_TRUE(none.rows.empty());
}

// A zone whose clocks go back by an hour at 2024-10-27 01:00 UTC, so one local hour
// begins twice.
class ClocksGoBack final : public ITimeZone {
public:
    ClocksGoBack(std::int64_t before, std::int64_t after) : before_(before), after_(after) {}
    LocalTime Local(std::int64_t utc) const override {
        // The new offset already holds at kChange itself.
        return FixedOffsetZone(utc < kChange ? before_ : after_).Local(utc);
    }
    static constexpr std::int64_t kChange = 1729990800;

private:
    std::int64_t before_;
    std::int64_t after_;
};

TEST(HistoryHours, AnHourThatComesTwiceNamesItsOffset) {
    struct Case {
        std::int64_t before;
        std::int64_t after;
        std::vector<std::string> labels;
    };
    const Case cases[] = {
        {7200,
         3600, // Berlin
         {"Sun 27 Oct 03:00", "Sun 27 Oct 02:00 UTC+1", "Sun 27 Oct 02:00 UTC+2",
          "Sun 27 Oct 01:00"}},
        {-9000,
         -12600, // Newfoundland
         {"Sat 26 Oct 22:30", "Sat 26 Oct 21:30 UTC-3:30", "Sat 26 Oct 21:30 UTC-2:30",
          "Sat 26 Oct 20:30"}},
    };
    MemoryHistorySource source;
    source.AddAdapter(AdapterInfo{"eth0", "eth0", ""});
    // Two UTC hours on each side of the change. In Berlin 00:00 UTC + 2 h and 01:00 UTC + 1 h are
    // both 02:00, so just those two labels need an offset. Rows are filed by UTC, which lets both
    // zones share one source.
    for (std::int64_t start = ClocksGoBack::kChange - 2 * 3600;
         start <= ClocksGoBack::kChange + 3600; start += 3600) {
        source.AddHour("eth0", start, {1, 0});
    }
    for (const Case& c : cases) {
        const ClocksGoBack zone(c.before, c.after);
        const HistoryView view = BuildHistoryView(
            source, zone, HistoryRequest{"eth0", HistoryTab::Hours, ClocksGoBack::kChange + 3700});
        std::vector<std::string> labels;
        for (const HistoryRow& row : view.rows) {
            labels.push_back(row.label);
        }
        EXPECT_EQ(labels, c.labels) << c.before;
    }
}

struct LabelCase {
    LocalDate first;
    LocalDate last;
    const char* label;
};

TEST(HistoryLabels, RangesNameTheYearOnBothEndsOnlyWhenTheyDiffer) {
    const LabelCase cases[] = {
        {{2024, 2, 15}, {2024, 3, 14}, "15 Feb – 14 Mar 2024"},
        {{2023, 12, 15}, {2024, 1, 14}, "15 Dec 2023 – 14 Jan 2024"},
    };
    for (const LabelCase& c : cases) {
        EXPECT_EQ(RangeLabel(c.first, c.last), c.label);
    }
    EXPECT_EQ(DayLabel({2024, 2, 29}), "Thu 29 Feb 2024");
    EXPECT_EQ(HourLabel({{2024, 1, 1}, 9, 0}), "Mon 1 Jan 09:00");
    EXPECT_EQ(MonthLabel({2024, 12, 1}), "December 2024");
}

// The generated fixture keeps the store's rule: the day rows are the sums of the hour rows
// whose local hour lies on that day, also in a zone half an hour off the UTC hours.
TEST(GeneratedTraffic, DayRowsAreTheSumsOfTheirHours) {
    // At UTC+5:30 the UTC hour from 18:00 runs from 23:30 to 00:30 local time. Rows cut at UTC
    // hours would straddle two days there, so the generator has to start them at half past.
    for (const std::int64_t offset : {std::int64_t{0}, std::int64_t{5 * 3600 + 1800}}) {
        MemoryHistorySource source;
        const FixedOffsetZone zone(offset);
        FillWithGeneratedTraffic(source, zone, kNow, 3);
        const std::vector<HourRow> hours = source.Hours("eth0", 0, kNow + 1);
        // The running hour and the 72 before it make 73 rows.
        ASSERT_EQ(hours.size(), 3u * 24 + 1);
        std::map<LocalDate, ByteCounts> sums;
        for (const HourRow& hour : hours) {
            EXPECT_EQ(zone.Local(hour.utcStart).minute, 0);
            sums[zone.Local(hour.utcStart).date].down += hour.bytes.down;
            sums[zone.Local(hour.utcStart).date].up += hour.bytes.up;
        }
        const std::vector<DayRow> days = source.Days("eth0", {2024, 1, 1}, {2024, 12, 31});
        // Compared before the loop, because sums[day.date] would quietly add a date that no hour
        // row belongs to, with zero bytes.
        ASSERT_EQ(days.size(), sums.size());
        for (const DayRow& day : days) {
            EXPECT_EQ(day.bytes, sums[day.date]);
        }
    }
}

} // namespace
