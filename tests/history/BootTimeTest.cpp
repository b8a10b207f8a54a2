/*
 * Checks how a boot is given a name on a system where it is derived from the clock. The wall clock
 * less the time since boot gives the start of the boot in seconds, and BootIdFor turns that into
 * an id, unless a stored reading shows that this boot already has one.
 */
#include "history/BootTime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace brennix::history;

namespace {

CounterReading Stored(std::string bootId, std::uint64_t bootMs) {
    CounterReading reading;
    reading.bootId = std::move(bootId);
    reading.bootMs = bootMs;
    return reading;
}

TEST(BootTime, IsTheWallClockLessTheTimeSinceBootInRoundedSeconds) {
    EXPECT_EQ(BootTimeSeconds(1'800'000'000'400, 400), 1'800'000'000);
    EXPECT_EQ(BootTimeSeconds(1'800'000'000'499, 0), 1'800'000'000);
    // Half a second rounds up, while 499 ms above rounds down.
    EXPECT_EQ(BootTimeSeconds(1'800'000'000'500, 0), 1'800'000'001);
    EXPECT_EQ(BootTimeSeconds(1'800'003'600'000, 3'600'000), 1'800'000'000);
}

TEST(BootTime, ARestartInTheSameBootKeepsTheStoredIdAndANewBootGetsItsOwn) {
    const std::int64_t boot = 1'800'000'000;
    struct Case {
        const char* what;
        std::int64_t bootTime;
        std::uint64_t sinceBootMs;
        std::vector<CounterReading> stored;
        std::string expected;
    };
    // A stored id is kept when its boot time is close enough, in either direction: 90 s ahead or
    // 100 s behind pass, 121 s ahead does not. Time since boot cannot shrink within one boot, so
    // 50 s stored against 10 s now means a new boot although the start times are only 60 s apart.
    // In the last case the stored id ending in 3 wins over the computed one.
    const std::vector<Case> cases = {
        {"nothing stored", boot, 5'000, {}, "boot-1800000000"},
        {"same boot, same second",
         boot,
         60'000,
         {Stored("boot-1800000000", 30'000)},
         "boot-1800000000"},
        {"same boot, the wall clock set forward since",
         boot + 90,
         60'000,
         {Stored("boot-1800000000", 30'000)},
         "boot-1800000000"},
        {"same boot, the wall clock set back since",
         boot - 100,
         60'000,
         {Stored("boot-1800000000", 30'000)},
         "boot-1800000000"},
        {"a boot began later than the slack",
         boot + 121,
         60'000,
         {Stored("boot-1800000000", 30'000)},
         "boot-1800000121"},
        {"the stored reading was taken later into its boot than now",
         boot + 60,
         10'000,
         {Stored("boot-1800000000", 50'000)},
         "boot-1800000060"},
        {"a Linux boot id is never this boot",
         boot,
         60'000,
         {Stored("0b6c5b1e-0d3c-4b52-9b8e-6d2f1c1f3a11", 30'000)},
         "boot-1800000000"},
        {"text after the number is no boot time",
         boot,
         60'000,
         {Stored("boot-1800000000x", 30'000)},
         "boot-1800000000"},
        {"one of two stored readings is of this boot",
         boot,
         60'000,
         {Stored("boot-1700000000", 30'000), Stored("boot-1800000003", 1'000)},
         "boot-1800000003"},
    };
    for (const Case& c : cases) {
        std::map<std::string, CounterReading> stored;
        for (std::size_t i = 0; i < c.stored.size(); ++i) {
            // The adapter names only serve as distinct keys.
            stored.emplace("adapter" + std::to_string(i), c.stored[i]);
        }
        EXPECT_EQ(BootIdFor(c.bootTime, c.sinceBootMs, stored), c.expected) << c.what;
    }
}

} // namespace
