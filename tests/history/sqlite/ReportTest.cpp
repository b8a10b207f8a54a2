/*
 * Checks the text and JSON that HistoryReport makes from a small stored history, and the grouping
 * of days into months. The fixture commits four rows for two adapters through the real store, and
 * Print then renders one view of them in a zone behind UTC. Expected output is mostly compared
 * whole, so spacing, row order and line ends count as well as the numbers.
 */
#include "HistoryTestSupport.h"
#include "history/HistoryReport.h"

#include <gtest/gtest.h>

namespace brennix::history::test {
namespace {

class Report : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(store.Open()) << store.Problem();
        // Needs more than 32 bits for its bytes, and lies 33 days back: its day row stays, while
        // its hour row is past the cutoff in Add and is missing from the hours view.
        Add("eth0", kTuesday10Utc - 33 * 86400, {2026, 11, 12}, {5'000'000'000, 1'000});
        Add("eth0", kTuesday10Utc, {2026, 12, 15}, {3'000'000, 2'048});
        // Same day as the row before but the next hour: the days view adds them to 3000001 and
        // 2050, the hours view keeps them apart.
        Add("eth0", kTuesday10Utc + 3600, {2026, 12, 15}, {1, 2});
        // The quote in the key makes the JSON output show its escaping.
        Add("wl\"an0", kTuesday10Utc, {2026, 12, 15}, {7, 8});
    }
    void Add(const std::string& key, std::int64_t hour, LocalDate date, ByteCounts bytes) {
        CommitBatch batch;
        batch.adapters.push_back(AdapterInfo{key, key, key == "eth0" ? "52:54:00:12:34:56" : ""});
        batch.rows.push_back(PendingRow{key, hour, date, bytes});
        batch.dropHoursBefore = kTuesday10Utc - kHourRowsKeptSeconds;
        ASSERT_TRUE(store.Commit(batch));
    }
    std::string Print(ReportRows view, std::string adapter, bool json) {
        // A report that succeeds leaves the problem empty, so each caller checks that too.
        std::string problem;
        const std::string text = HistoryReport(store, zone, {view, adapter, json}, problem);
        EXPECT_EQ(problem, "");
        return text;
    }

    // Declared before the store, so the folder exists when the store gets its path and is removed
    // only after the store is destroyed.
    TempFolder folder;
    SqliteHistoryStore store{folder.File("brennix-history.sqlite")};
    // Five and a half hours behind UTC, so 10:00 UTC prints as 04:30 with the offset -05:30.
    FixedZone zone{-5 * 3600 - 1800};
};

TEST_F(Report, JsonHasIntegerBytesIsoDatesAndAVersion) {
    EXPECT_EQ(Print(ReportRows::Days, "", true), R"({
  "format": 1,
  "view": "days",
  "adapters": [
    {"key": "eth0", "name": "eth0", "mac": "52:54:00:12:34:56", "rows": [
      {"date": "2026-11-12", "down": 5000000000, "up": 1000},
      {"date": "2026-12-15", "down": 3000001, "up": 2050}
    ]},
    {"key": "wl\"an0", "name": "wl\"an0", "mac": "", "rows": [
      {"date": "2026-12-15", "down": 7, "up": 8}
    ]}
  ]
}
)");
    // Hour rows are kept two weeks; each starts at a local hour, given with its offset.
    EXPECT_EQ(Print(ReportRows::Hours, "eth0", true), R"({
  "format": 1,
  "view": "hours",
  "adapters": [
    {"key": "eth0", "name": "eth0", "mac": "52:54:00:12:34:56", "rows": [
      {"start": "2026-12-15T04:30:00-05:30", "down": 3000000, "up": 2048},
      {"start": "2026-12-15T05:30:00-05:30", "down": 1, "up": 2}
    ]}
  ]
}
)");
    // The comma at the end of the pattern shows that another month follows.
    EXPECT_NE(Print(ReportRows::Months, "eth0", true)
                  .find(R"({"month": "2026-11", "down": 5000000000, "up": 1000},)"),
              std::string::npos);
}

// Quantities are written as the monitor writes them.
TEST_F(Report, TextHasAlignedColumnsAndASum) {
    // Units step by 1024: 5000000000 bytes are 4.66 GB. The sum is taken from bytes, not from the
    // rounded cells: 1000 + 2050 = 3050 bytes, or 3.0 kB.
    EXPECT_EQ(Print(ReportRows::Months, "eth0", false),
              "eth0  (52:54:00:12:34:56)\n"
              "  month           download      upload       total\n"
              "  2026-11          4.66 GB      1.0 kB     4.66 GB\n"
              "  2026-12          2.86 MB      2.0 kB     2.86 MB\n"
              "  sum              4.66 GB      3.0 kB     4.66 GB\n");
}

TEST_F(Report, UnknownAdapterNamesTheKnownOnes) {
    std::string problem;
    EXPECT_EQ(HistoryReport(store, zone, {ReportRows::Days, "eth9", false}, problem), "");
    EXPECT_EQ(problem, "The history knows no adapter 'eth9'; it knows eth0, wl\"an0.");
}

// The two February days add up to {5, 5}. March 2024 and March 2025 stay separate, and the months
// between them, having no days, get no row.
TEST(MonthRows, SumDaysByCalendarMonth) {
    const std::vector<DayRow> days{{{2024, 1, 31}, {1, 1}},
                                   {{2024, 2, 1}, {2, 0}},
                                   {{2024, 2, 29}, {3, 5}},
                                   {{2024, 3, 1}, {4, 0}},
                                   {{2025, 3, 1}, {10, 0}}};
    EXPECT_EQ(MonthsFromDays(days),
              (std::vector<MonthRow>{
                  {2024, 1, {1, 1}}, {2024, 2, {5, 5}}, {2024, 3, {4, 0}}, {2025, 3, {10, 0}}}));
}

} // namespace
} // namespace brennix::history::test
