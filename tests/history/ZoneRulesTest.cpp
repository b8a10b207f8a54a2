#include "history/ZoneRules.h"
#include "history/TimeZone.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brennix::history;

namespace {

// Central Europe: UTC+1, daylight from the last Sunday of March 02:00 to the last Sunday of
// October 03:00.
const YearZoneRules kBerlin{-60, 0, -60, {3, 5, 0, 2, 0}, {10, 5, 0, 3, 0}};
// Eastern Australia: UTC+10, daylight from the first Sunday of October 02:00 to the first
// Sunday of April 03:00, over the new year.
const YearZoneRules kSydney{-600, 0, -60, {10, 1, 0, 2, 0}, {4, 1, 0, 3, 0}};
// Newfoundland: UTC−3:30, daylight from the second Sunday of March to the first Sunday of
// November, both at 02:00.
const YearZoneRules kStJohns{210, 0, -60, {3, 2, 0, 2, 0}, {11, 1, 0, 2, 0}};
// India: no daylight time.
const YearZoneRules kKolkata{-330, 0, 0, {}, {}};

std::int64_t Utc(LocalDate date, int hour, int minute, int second = 0) {
    return DaysFromCivil(date) * 86400 + hour * 3600 + minute * 60 + second;
}

struct RulesCase {
    const char* what;
    YearZoneRules rules;
    std::int64_t utc;
    LocalTime expected;
};

TEST(ZoneRules, LocalTimeAroundEachChange) {
    const std::vector<RulesCase> cases = {
        {"Berlin winter", kBerlin, Utc({2026, 1, 15}, 12, 0), {{2026, 1, 15}, 13, 0, 0, 3600}},
        {"Berlin last second of winter time",
         kBerlin,
         Utc({2026, 3, 29}, 0, 59, 59),
         {{2026, 3, 29}, 1, 59, 59, 3600}},
        {"Berlin first second of summer time",
         kBerlin,
         Utc({2026, 3, 29}, 1, 0),
         {{2026, 3, 29}, 3, 0, 0, 7200}},
        {"Berlin last second of summer time",
         kBerlin,
         Utc({2026, 10, 25}, 0, 59, 59),
         {{2026, 10, 25}, 2, 59, 59, 7200}},
        {"Berlin 02:00 once more",
         kBerlin,
         Utc({2026, 10, 25}, 1, 0),
         {{2026, 10, 25}, 2, 0, 0, 3600}},
        {"Berlin new year's eve",
         kBerlin,
         Utc({2026, 12, 31}, 23, 30),
         {{2027, 1, 1}, 0, 30, 0, 3600}},
        {"Sydney summer over the new year",
         kSydney,
         Utc({2026, 12, 31}, 13, 30),
         {{2027, 1, 1}, 0, 30, 0, 39600}},
        {"Sydney last daylight second",
         kSydney,
         Utc({2026, 4, 4}, 15, 59, 59),
         {{2026, 4, 5}, 2, 59, 59, 39600}},
        {"Sydney back to standard",
         kSydney,
         Utc({2026, 4, 4}, 16, 0),
         {{2026, 4, 5}, 2, 0, 0, 36000}},
        {"Sydney winter", kSydney, Utc({2026, 7, 1}, 0, 0), {{2026, 7, 1}, 10, 0, 0, 36000}},
        {"Sydney daylight begins",
         kSydney,
         Utc({2026, 10, 3}, 16, 0),
         {{2026, 10, 4}, 3, 0, 0, 39600}},
        {"St. John's half hours, summer",
         kStJohns,
         Utc({2026, 7, 1}, 12, 0),
         {{2026, 7, 1}, 9, 30, 0, -9000}},
        {"St. John's half hours, winter",
         kStJohns,
         Utc({2026, 12, 1}, 2, 0),
         {{2026, 11, 30}, 22, 30, 0, -12600}},
        {"Kolkata all year", kKolkata, Utc({2026, 7, 1}, 20, 0), {{2026, 7, 2}, 1, 30, 0, 19800}},
    };
    for (const RulesCase& c : cases) {
        EXPECT_EQ(LocalByRules(c.utc, c.rules), c.expected) << c.what;
    }
}

TEST(ZoneRules, ChangeDates) {
    struct DateCase {
        int year;
        ZoneChange change;
        LocalDate expected;
    };
    const std::vector<DateCase> cases = {
        {2026, {3, 5, 0, 2, 0}, {2026, 3, 29}},  // last Sunday of March
        {2027, {3, 5, 0, 2, 0}, {2027, 3, 28}},  //
        {2026, {3, 2, 0, 2, 0}, {2026, 3, 8}},   // second Sunday of March
        {2026, {10, 1, 0, 2, 0}, {2026, 10, 4}}, // first Sunday of October
        {2026, {2, 5, 6, 0, 0}, {2026, 2, 28}},  // last Saturday of February, a 4-week month
        {2028, {2, 5, 2, 0, 0}, {2028, 2, 29}},  // last Tuesday, in a leap year
        {2026, {11, 1, 0, 2, 0}, {2026, 11, 1}}, // the first day is a Sunday
    };
    for (const DateCase& c : cases) {
        EXPECT_EQ(ChangeDate(c.year, c.change), c.expected) << c.year << "-" << c.change.month;
    }
}

} // namespace
