#include "history/CountingRules.h"

#include <gtest/gtest.h>

#include <limits>

namespace brennix::history {
namespace {

constexpr std::uint64_t kTop = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint64_t kGbit = 1'000'000'000;

CounterReading Reading(std::uint64_t received, std::uint64_t sent, std::uint64_t bootMs,
                       std::uint32_t index = 3, const char* boot = "boot-1",
                       std::uint64_t speed = kGbit) {
    return CounterReading{received, sent, boot, index, bootMs, speed};
}

// The same reading of counters that are 32 bits wide.
CounterReading Narrow(CounterReading reading) {
    reading.counterBits = 32;
    return reading;
}

constexpr std::uint64_t kTop32 = 0xFFFF'FFFFull;

struct Case {
    const char* name;
    std::optional<CounterReading> before;
    CounterReading now;
    Increment expected;
};

class Increments : public ::testing::TestWithParam<Case> {};

TEST_P(Increments, FollowTheCountingRules) {
    EXPECT_EQ(CountIncrement(GetParam().before, GetParam().now), GetParam().expected);
}

// 10 Gbit/s carry 1.25 GB per second; at least that much is believed of any link.
INSTANTIATE_TEST_SUITE_P(
    Rules, Increments,
    ::testing::Values(
        Case{"FirstReadingOnlyTakesTheBaseline",
             std::nullopt,
             Reading(5000, 700, 10'000),
             {{0, 0}, IncrementKind::First}},
        Case{"Advance",
             Reading(5000, 700, 10'000),
             Reading(8000, 900, 11'000),
             {{3000, 200}, IncrementKind::Normal}},
        Case{"NoAdvance",
             Reading(5000, 700, 10'000),
             Reading(5000, 700, 11'000),
             {{0, 0}, IncrementKind::Normal}},
        Case{"DecreaseIsAResetNotAWrap",
             Reading(5000, 700, 10'000),
             Reading(40, 900, 11'000),
             {{40, 900}, IncrementKind::Reset}},
        Case{"SentDecreasingAloneIsAReset",
             Reading(5000, 700, 10'000),
             Reading(6000, 20, 11'000),
             {{6000, 20}, IncrementKind::Reset}},
        Case{"NewIndexIsAReset",
             Reading(5000, 700, 10'000),
             Reading(9000, 800, 11'000, 4),
             {{9000, 800}, IncrementKind::Reset}},
        Case{"NewBootIsAReset",
             Reading(5000, 700, 10'000),
             Reading(9000, 800, 20'000, 3, "boot-2"),
             {{9000, 800}, IncrementKind::Reset}},
        // A new boot whose clock is behind the old one: the counters began at this boot.
        Case{"NewBootCountsSinceItsStart",
             Reading(5000, 700, 900'000'000),
             Reading(1'000'000'000, 800, 2'000, 3, "boot-2"),
             {{1'000'000'000, 800}, IncrementKind::Reset}},
        Case{"AdvanceNearTheTop",
             Reading(kTop - 1000, kTop - 5, 10'000),
             Reading(kTop, kTop - 1, 11'000),
             {{1000, 4}, IncrementKind::Normal}},
        // 32-bit counters wrap every 4 GiB, seconds apart on a fast link: a counter that went
        // back has wrapped, and the bytes across the wrap count.
        Case{"ThirtyTwoBitWrapIsCounted",
             Narrow(Reading(kTop32 - 999, 700, 10'000)),
             Narrow(Reading(500, 900, 11'000)),
             {{1500, 200}, IncrementKind::Normal}},
        Case{"ThirtyTwoBitSentWrapIsCounted",
             Narrow(Reading(5000, kTop32, 10'000)),
             Narrow(Reading(6000, 99, 11'000)),
             {{1000, 100}, IncrementKind::Normal}},
        Case{"ThirtyTwoBitNewIndexIsStillAReset",
             Narrow(Reading(kTop32 - 999, 700, 10'000)),
             Narrow(Reading(500, 900, 11'000, 4)),
             {{500, 900}, IncrementKind::Reset}},
        // A wrap of nearly 4 GiB in a tenth of a second is more than 10 Gbit/s carry.
        Case{"ThirtyTwoBitWrapAboveTheLinkIsCapped",
             Narrow(Reading(1000, 700, 10'000)),
             Narrow(Reading(999, 900, 10'100)),
             {{0, 0}, IncrementKind::Capped}},
        Case{"FallFromTheTopIsAReset",
             Reading(kTop - 10, kTop - 10, 10'000),
             Reading(5, 7, 11'000),
             {{5, 7}, IncrementKind::Reset}},
        Case{"JustWithinTheFloor",
             Reading(0, 0, 10'000),
             Reading(1'250'000'000, 0, 11'000),
             {{1'250'000'000, 0}, IncrementKind::Normal}},
        Case{"SpikeAboveTheFloor",
             Reading(0, 0, 10'000),
             Reading(1'250'000'001, 0, 11'000),
             {{0, 0}, IncrementKind::Capped}},
        Case{"UploadSpike",
             Reading(0, 0, 10'000),
             Reading(10, 2'000'000'000, 11'000),
             {{0, 0}, IncrementKind::Capped}},
        // A faster link than the floor is believed at its own speed: 40 Gbit/s, 5 GB/s.
        Case{"FastLinkAtItsSpeed",
             Reading(0, 0, 10'000, 3, "boot-1", 40 * kGbit),
             Reading(4'900'000'000, 0, 11'000, 3, "boot-1", 40 * kGbit),
             {{4'900'000'000, 0}, IncrementKind::Normal}},
        // Suspend: the boot clock counted the sleep, so a long gap allows much.
        Case{"LongGapAllowsMore",
             Reading(0, 0, 10'000),
             Reading(60'000'000'000, 0, 3'610'000),
             {{60'000'000'000, 0}, IncrementKind::Normal}},
        // A reset from near the top must not be read as almost 2^64 bytes.
        Case{"ResetHugeValueIsCapped",
             Reading(100, 100, 10'000),
             Reading(kTop - 3, 50, 11'000, 9),
             {{0, 0}, IncrementKind::Capped}},
        Case{"NoTimeNoBytes",
             Reading(0, 0, 10'000),
             Reading(1, 0, 10'000),
             {{0, 0}, IncrementKind::Capped}}),
    [](const auto& info) { return std::string(info.param.name); });

struct Limit {
    std::uint64_t speed;
    std::uint64_t elapsedMs;
    std::uint64_t expected;
};

class Limits : public ::testing::TestWithParam<Limit> {};

TEST_P(Limits, SaturateInsteadOfOverflowing) {
    EXPECT_EQ(MostBytesIn(GetParam().speed, GetParam().elapsedMs), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Rules, Limits,
                         ::testing::Values(Limit{0, 1000, 1'250'000'000},
                                           Limit{kGbit, 1, 1'250'000},
                                           Limit{100 * kGbit, 1500, 18'750'000'000},
                                           // 30 days of uptime at the floor: 3.24e15 bytes.
                                           Limit{0, 30ull * 86'400'000, 3'240'000'000'000'000},
                                           Limit{kTop, 1999, kTop / 8 + kTop / 8 / 1000 * 999},
                                           Limit{kTop, 9000, kTop}, Limit{kTop, kTop, kTop},
                                           Limit{0, kTop, kTop},
                                           Limit{kTop, 999, kTop / 8 / 1000 * 999}));

} // namespace
} // namespace brennix::history
