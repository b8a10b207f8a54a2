/*
 * Checks the arithmetic behind a frame: which ring slots are in view, the largest rates among
 * them, and how rates and bitmap sizes become pixel heights. WindowStart names the slot that ends
 * the view, WalkBack visits the slots from the newest one back to it, and FindMaxima takes that
 * same start to find the scales. The helpers share a THistory laid over the ring that History
 * fills.
 */
#include "graph/FrameValues.h"
#include "GraphTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

TEST(WindowStart, StopsTheWalkAtMostWSamplesBack) {
    struct Case {
        const char* what;
        // The start is SC − W, so 500 − 160 gives 340. A negative result becomes 0, or goes round
        // the ring once it has wrapped: 50 − 160 + 1920 = 1810. A start equal to SC moves one on:
        // 7 − 1920 + 1920 = 7 becomes 8.
        int W, SC;
        bool wrapped;
        int ring;
        int expected;
    };
    const Case cases[] = {
        {"short history, not wrapped", 160, 50, false, 1920, 0},
        {"longer than the bitmap", 160, 500, false, 1920, 340},
        {"wrapped, behind slot 0", 160, 50, true, 1920, 1810},
        {"wrapped, as wide as the ring: moved one on", 1920, 7, true, 1920, 8},
        {"empty history", 160, 0, false, 1920, 0 + 1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WindowStart(c.W, c.SC, c.wrapped, c.ring), c.expected) << c.what;
    }
}

TEST(WalkBack, StepsFromSlotZeroToTheRingEndAndNeverLoops) {
    TIfObj obj = History({}, 10);
    // A ring width of 10 means slots 0 to 10, so slot 0 is followed by 10. The start slot, 8 here,
    // ends the walk and is not visited itself.
    THistory h = THistory::Of(&obj, 2, true, 10);
    std::vector<int> visited;
    WalkBack(h, 8, [&](int slot) {
        visited.push_back(slot);
        return true;
    });
    EXPECT_EQ(visited, std::vector<int>({2, 1, 0, 10, 9}));
    visited.clear();
    WalkBack(h, 11, [&](int slot) { // a start the walk never meets: one lap at most
        visited.push_back(slot);
        return true;
    });
    EXPECT_EQ(visited.size(), 11u);
}

TEST(FindMaxima, FollowsTheSamplesInViewAndScalesByMode) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::uint64_t, std::uint64_t>> samples;
        int W;
        int drawmode;
        bool equally;
        long double dl, ul, all;
    };
    const Case cases[] = {
        {"one byte among zeros", {{0, 0}, {1, 0}, {0, 0}}, 160, 0, false, 1, 0.001L, 1},
        {"idle adapter", {{0, 0}, {0, 0}}, 160, 0, false, 0.001L, 0.001L, 0.001L},
        {"single mode: one scale", {{100, 10}}, 160, 1, false, 100, 100, 100},
        {"twin, own scales", {{100, 10}, {5, 20}}, 160, 0, false, 100, 20, 100},
        {"twin, equal scales", {{100, 10}}, 160, 0, true, 100, 100, 100},
        {"peak scrolled out of view", {{900, 0}, {10, 0}, {20, 0}}, 2, 0, false, 20, 0.001L, 20},
    };
    for (const Case& c : cases) {
        TIfObj obj = History(c.samples, 1920);
        const int sc = static_cast<int>(c.samples.size());
        const THistory h = THistory::Of(&obj, sc, false, 1920);
        // With 3 samples and W = 2 the start is slot 1, which the walk leaves out, so the 900
        // stored there no longer counts and 20 is the peak. Where no rate is above zero the
        // maximum is 0.001, which keeps the later division by it defined.
        const TMaxima m = FindMaxima(h, WindowStart(c.W, sc, false, 1920), c.drawmode, c.equally);
        EXPECT_EQ(m.MaxDL, c.dl) << c.what;
        EXPECT_EQ(m.MaxUL, c.ul) << c.what;
        EXPECT_EQ(m.MaxAll, c.all) << c.what;
    }
}

TEST(FrameLayout, ShadingGateAndHeights) {
    EXPECT_TRUE(IsShaded(1, 1920, 200, 1920, 1080));
    EXPECT_TRUE(IsShaded(2, 160, 67, 1920, 1080));
    EXPECT_FALSE(IsShaded(0, 160, 67, 1920, 1080));
    EXPECT_FALSE(IsShaded(1, 641, 361, 1920, 1080)) << "wide and tall";
    EXPECT_TRUE(IsShaded(1, 641, 360, 1920, 1080));

    // The graph and the band share one row: 67 − 17 + 1 = 51. A bitmap lower than the band gives
    // 0, not a negative height.
    EXPECT_EQ(GraphHeightOf(67, 17, true, 1), 51);
    EXPECT_EQ(GraphHeightOf(67, 17, true, 0), 67);
    EXPECT_EQ(GraphHeightOf(67, 17, false, 1), 67);
    EXPECT_EQ(GraphHeightOf(10, 17, true, 1), 0);
    EXPECT_EQ(SectionHeightOf(51, 0), 25);
    EXPECT_EQ(SectionHeightOf(51, 1), 51);
    EXPECT_EQ(ScaledHeight(1e30L, 0.001L, 50), 1 << 24) << "kept in range";
}

TEST(ScaledHeight, TruncatesTheExtendedQuotient) {
    const long double justBelow12 = std::nextafter(12.0L, 0.0L); // 12.0 as a double
    // Passing the value through a double would round it up to 12. The negative case shows
    // truncation towards zero, where rounding down would give −12.
    EXPECT_EQ(ScaledHeight(justBelow12, 1, 1), 11);
    EXPECT_EQ(ScaledHeight(-justBelow12, 1, 1), -11);
    EXPECT_EQ(ScaledHeight(25, 100, 40), 10);
    EXPECT_EQ(ScaledHeight(30, 100, 40), 12);
    EXPECT_EQ(ScaledHeight(1, 3, 3), 1) << "1 / 3 × 3 rounds back to 1 in extended precision";
    EXPECT_EQ(ScaledHeight(0, 0.001L, 40), 0);
}
