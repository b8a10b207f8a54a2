#include "platform/win/WinTimeZone.h"
#include "platform/win/WinClocks.h"

#include <gtest/gtest.h>

#include <ctime>
#include <vector>

#include <windows.h>

using namespace brennix::history;

namespace {

std::int64_t Utc(LocalDate date, int hour, int minute) {
    return DaysFromCivil(date) * 86400 + hour * 3600 + minute * 60;
}

// The test runs with the system's zone set to Central Europe.
TEST(WindowsTimeZone, FollowsTheSystemsDaylightRulesOfEachYear) {
    const WindowsTimeZone zone;
    struct Case {
        std::int64_t utc;
        LocalTime expected;
    };
    const std::vector<Case> cases = {
        {Utc({2026, 1, 15}, 12, 0), {{2026, 1, 15}, 13, 0, 0, 3600}},
        {Utc({2026, 3, 29}, 0, 59), {{2026, 3, 29}, 1, 59, 0, 3600}},
        {Utc({2026, 3, 29}, 1, 0), {{2026, 3, 29}, 3, 0, 0, 7200}},
        {Utc({2026, 10, 25}, 1, 0), {{2026, 10, 25}, 2, 0, 0, 3600}},
        {Utc({2025, 3, 30}, 1, 0), {{2025, 3, 30}, 3, 0, 0, 7200}},
        {Utc({2026, 12, 31}, 23, 30), {{2027, 1, 1}, 0, 30, 0, 3600}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(zone.Local(c.utc), c.expected) << c.utc;
    }
}

TEST(WindowsClocks, ReadTheWallClockAndTheTimeSinceBoot) {
    const RecorderClocks first = ReadWindowsClocks();
    Sleep(200);
    const RecorderClocks second = ReadWindowsClocks();
    EXPECT_NEAR(static_cast<double>(first.utc), static_cast<double>(std::time(nullptr)), 2.0);
    // Both clocks count milliseconds (wine's tick is coarse: only a lower bound is sure).
    EXPECT_GE(second.bootMs - first.bootMs, 100u);
    EXPECT_GE(second.monotonicMs - first.monotonicMs, 100u);
    EXPECT_LT(second.bootMs - first.bootMs, 60'000u);
}

TEST(WindowsClocks, FileTimeEpoch) {
    EXPECT_EQ(UnixMsFromFileTime(116'444'736'000'000'000ULL), 0);
    EXPECT_EQ(UnixMsFromFileTime(116'444'736'000'000'000ULL + 12'345'678), 1234);
}

} // namespace
