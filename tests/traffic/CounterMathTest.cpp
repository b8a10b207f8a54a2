#include "traffic/CounterMath.h"

#include <gtest/gtest.h>
#include <limits>

using namespace brennix;

namespace {

TEST(CounterMath, RateIsTheIncrementOverTheMeasuredTime) {
    struct Case {
        std::uint64_t bytes;
        std::uint64_t ms;
        std::uint64_t rate;
    };
    const Case cases[] = {
        {1500000, 1000, 1500000},
        {1500000, 500, 3000000},
        {1500000, 2000, 750000},
        {1500000, 1500, 1000000}, // a tick that came late is not a burst
        {999, 1000, 999},
        {1, 3, 333}, // truncated toward zero
        {0, 1000, 0},
        {1000, 0, 1000000}, // two readings in one millisecond count as one
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RateFromIncrement(c.bytes, c.ms), c.rate) << c.bytes << " bytes in " << c.ms;
    }
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(RateFromIncrement(kMax, 1), kMax) << "saturates instead of overflowing";
    EXPECT_EQ(RateFromIncrement(kMax / 2, 1000), kMax / 2) << "no overflow inside the product";
}

TEST(CounterMath, IncrementsWrapOnlyFor32BitSourcesAndResetsGiveZero) {
    struct Case {
        std::uint64_t previous;
        std::uint64_t current;
        int bits;
        std::uint64_t increment;
    };
    const Case cases[] = {
        {100, 250, 64, 150},
        {250, 250, 64, 0},
        {5000000000ULL, 100, 64, 0}, // the adapter was reset: a new baseline, no spike
        {100, 250, 32, 150},
        {4294967000ULL, 704, 32, 1000}, // a 32-bit counter wrapped past 2^32
        {0, 4294967295ULL, 32, 4294967295ULL},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CounterIncrement(c.previous, c.current, c.bits), c.increment)
            << c.previous << " -> " << c.current << " (" << c.bits << " bits)";
    }
}

TEST(CounterMath, RingSlotsRunFromOneToWidthThenWrapToZero) {
    struct Step {
        int before;
        int slot;
        int after;
        bool wrapped;
    };
    const Step steps[] = {
        {0, 1, 1, false},   {1919, 1920, 1920, false},
        {1920, 0, 0, true}, {0, 1, 1, true}, // once wrapped, the flag stays
        {2500, 0, 0, true},                  // the screen got narrower than the position
    };
    bool wrapped = false;
    for (const Step& step : steps) {
        int counter = step.before;
        EXPECT_EQ(NextSlot(counter, 1920), step.slot) << "from " << step.before;
        AdvanceRing(counter, wrapped, 1920);
        EXPECT_EQ(counter, step.after) << "from " << step.before;
        EXPECT_EQ(wrapped, step.wrapped) << "from " << step.before;
    }
}

} // namespace
