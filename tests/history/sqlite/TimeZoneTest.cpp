#include "HistoryTestSupport.h"

#include <gtest/gtest.h>

#include <sched.h>
#include <set>
#include <sys/mount.h>
#include <sys/wait.h>

namespace brennix::history::test {
namespace {

struct ZoneDay {
    const char* zone;
    LocalDate date;
    std::size_t hours;      // local hours of the day, each a row of its own
    std::int64_t dayLength; // seconds
};

std::ostream& operator<<(std::ostream& out, const ZoneDay& day) {
    return out << day.zone << " " << day.date.year << "-" << day.date.month << "-" << day.date.day;
}

class ZoneDays : public ::testing::TestWithParam<ZoneDay> {};

// Every instant of the day maps to the start of its local hour; the hours tile the day
// without a gap or an overlap, so hour rows add up to the day row.
TEST_P(ZoneDays, HoursTileTheDay) {
    const ZoneDay& day = GetParam();
    ScopedZone scoped(day.zone);
    SystemTimeZone zone;
    const std::int64_t begin = LocalDayStartUtc(zone, day.date);
    const std::int64_t end = LocalDayStartUtc(zone, CivilFromDays(DaysFromCivil(day.date) + 1));
    EXPECT_EQ(zone.Local(begin).date, day.date);
    EXPECT_NE(zone.Local(begin - 1).date, day.date);
    EXPECT_EQ(end - begin, day.dayLength);

    std::set<std::int64_t> starts;
    for (std::int64_t t = begin; t < end; t += 60) {
        const std::int64_t start = LocalHourStartUtc(zone, t);
        ASSERT_LE(start, t);
        ASSERT_GT(start + 3600, t) << "an hour is never longer than an hour";
        ASSERT_EQ(zone.Local(start).hour, zone.Local(t).hour);
        ASSERT_EQ(zone.Local(start).date, day.date);
        starts.insert(start);
    }
    EXPECT_EQ(starts.size(), day.hours);
    EXPECT_EQ(*starts.begin(), begin);
    // Each hour ends where the next begins.
    for (auto it = starts.begin(); std::next(it) != starts.end(); ++it) {
        EXPECT_EQ(LocalHourStartUtc(zone, *std::next(it) - 1), *it);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Zones, ZoneDays,
    ::testing::Values(ZoneDay{"UTC", {2026, 12, 15}, 24, 86400},
                      ZoneDay{"America/New_York", {2026, 3, 8}, 23, 82800},
                      ZoneDay{"America/New_York", {2026, 11, 1}, 25, 90000},
                      ZoneDay{"America/New_York", {2026, 7, 1}, 24, 86400},
                      ZoneDay{"Europe/Berlin", {2026, 3, 29}, 23, 82800},
                      ZoneDay{"Europe/Berlin", {2026, 10, 25}, 25, 90000},
                      ZoneDay{"Asia/Kolkata", {2026, 12, 15}, 24, 86400},
                      ZoneDay{"Australia/Adelaide", {2026, 10, 4}, 23, 82800},
                      ZoneDay{"Australia/Adelaide", {2026, 4, 5}, 25, 90000},
                      // Half-hour daylight saving: the hour of the step is half an hour long.
                      ZoneDay{"Australia/Lord_Howe", {2026, 10, 4}, 24, 84600},
                      ZoneDay{"Australia/Lord_Howe", {2026, 4, 5}, 25, 88200}));

struct HourStart {
    const char* zone;
    std::int64_t utc;
    std::int64_t expected;
};

class HourStarts : public ::testing::TestWithParam<HourStart> {};

TEST_P(HourStarts, BeginWhereTheLocalHourBegan) {
    ScopedZone scoped(GetParam().zone);
    SystemTimeZone zone;
    EXPECT_EQ(LocalHourStartUtc(zone, GetParam().utc), GetParam().expected);
}

// 2026-12-15 10:00 UTC is 15:30 in Kolkata: its hour began at 09:30 UTC.
INSTANTIATE_TEST_SUITE_P(
    Zones, HourStarts,
    ::testing::Values(HourStart{"Asia/Kolkata", kTuesday10Utc, kTuesday10Utc - 1800},
                      HourStart{"Asia/Kolkata", kTuesday10Utc - 1801, kTuesday10Utc - 5400},
                      HourStart{"Australia/Adelaide", kTuesday10Utc, kTuesday10Utc - 1800},
                      HourStart{"Europe/Berlin", kTuesday10Utc + 59, kTuesday10Utc},
                      // New York falls back at 06:00 UTC: 01:30 EST began at 06:00 UTC, the
                      // earlier 01:30 EDT at 05:00 UTC.
                      HourStart{"America/New_York", 1793512800 + 1800, 1793512800},
                      HourStart{"America/New_York", 1793512800 - 1800, 1793512800 - 3600},
                      // Lord Howe steps from 01:59:59 to 02:30 at 15:30 UTC: that hour
                      // began at the step.
                      HourStart{"Australia/Lord_Howe", 1791041400 + 600, 1791041400}));

// The system's zone replaced while the monitor runs, as the system's tools do, without TZ:
// in a mount namespace of its own, a copy of another zone is mounted over /etc/localtime.
TEST(SystemZoneFile, IsReadAgainWhenReplaced) {
    if (geteuid() != 0) {
        GTEST_SKIP() << "mounting over /etc/localtime takes root";
    }
    TempFolder folder;
    const std::string berlin = folder.File("berlin");
    const std::string tokyo = folder.File("tokyo");
    std::filesystem::copy_file("/usr/share/zoneinfo/Europe/Berlin", berlin);
    std::filesystem::copy_file("/usr/share/zoneinfo/Asia/Tokyo", tokyo);
    constexpr int kCannotMount = 3;
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const auto mountOver = [](const std::string& file) {
            return mount(file.c_str(), "/etc/localtime", nullptr, MS_BIND, nullptr) == 0;
        };
        if (unshare(CLONE_NEWNS) != 0 ||
            mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mountOver(berlin)) {
            std::_Exit(kCannotMount);
        }
        unsetenv("TZ");
        SystemTimeZone zone;
        const bool wasBerlin = zone.Local(kTuesday10Utc).offsetSeconds == 3600;
        if (!mountOver(tokyo)) {
            std::_Exit(kCannotMount);
        }
        zone.Refresh();
        const bool isTokyo = zone.Local(kTuesday10Utc).offsetSeconds == 9 * 3600;
        std::_Exit(wasBerlin && isTokyo ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == kCannotMount) {
        GTEST_SKIP() << "no mount namespace here";
    }
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

} // namespace
} // namespace brennix::history::test
