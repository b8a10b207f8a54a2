/*
 * Checks the millisecond clock and the primary screen's size against the real system, so the
 * expectations are bounds and not exact values.
 */
#include "platform/win/TickClock.h"
#include "platform/win/WinScreen.h"

#include <chrono>
#include <gtest/gtest.h>
#include <thread>

using namespace brennix;

TEST(TickClock, CountsMillisecondsForward) {
    const TickClock clock;
    const std::uint64_t start = clock.NowMs();
    std::this_thread::sleep_for(std::chrono::milliseconds(120));
    const std::uint64_t end = clock.NowMs();
    // The sleep is 120 ms but 100 suffices, which leaves room for a clock that advances in coarse
    // steps.
    EXPECT_GE(end - start, 100u);
    EXPECT_LT(end - start, 5000u);
}

TEST(WinScreen, ReportsAScreen) {
    const WinScreen screen;
    const ScreenSize logical = screen.PrimarySize();
    const ScreenSize pixels = screen.PrimaryPixelSize();
    EXPECT_GT(logical.width, 0);
    EXPECT_GT(logical.height, 0);
    EXPECT_GE(pixels.width, logical.width);
    EXPECT_GE(pixels.height, logical.height);
}
