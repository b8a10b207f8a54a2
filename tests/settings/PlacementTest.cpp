/*
 * Checks the functions that place windows: pulling one into a free area, moving one off another
 * that it covers, centring, and finding the monitor a window belongs to. Rectangles are left, top,
 * width and height in desktop coordinates, so areas away from the origin show whether offsets are
 * counted. The last test joins these ideas: PlaceOnMonitors applies the rule for one screen
 * relative to the monitor that holds the window, and must agree with ApplyPlacementRule when there
 * is a single monitor at the origin.
 */
#include "settings/Placement.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

// An 800 x 600 screen whose panel takes the lowest 26 pixels.
constexpr WindowBounds kArea{0, 0, 800, 574};

TEST(KeepWithin, MovesAWindowTheLeastDistanceOntoTheFreeArea) {
    struct Case {
        const char* what;
        WindowBounds bounds;
        WindowBounds expected;
    };
    // Only the position changes, never the size. The far limits are 800 - 610 = 190 across and 574
    // - 540 = 34 down. For a window 596 high the lower limit would be -22, so the top edge takes
    // precedence and lands at 0.
    const Case cases[] = {
        {"inside stays", {100, 20, 610, 540}, {100, 20, 610, 540}},
        {"touching every edge stays", {0, 0, 800, 574}, {0, 0, 800, 574}},
        {"caption above the screen", {93, -24, 610, 540}, {93, 0, 610, 540}},
        {"below the panel's edge", {93, 60, 610, 540}, {93, 34, 610, 540}},
        {"past the left edge", {-50, 10, 610, 540}, {0, 10, 610, 540}},
        {"past the right edge", {400, 10, 610, 540}, {190, 10, 610, 540}},
        {"far off in a corner", {5000, -5000, 100, 100}, {700, 0, 100, 100}},
        {"taller than the area: top edge in it", {93, -36, 614, 596}, {93, 0, 614, 596}},
        {"taller, low: top edge in it", {93, 200, 614, 596}, {93, 0, 614, 596}},
        {"wider than the area: left edge in it", {-30, 10, 900, 100}, {0, 10, 900, 100}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(KeepWithin(c.bounds, kArea), c.expected) << c.what;
    }
}

TEST(KeepWithin, AnAreaAwayFromTheOriginCounts) {
    // The second screen of two side by side, its panel at the top.
    const WindowBounds second{1920, 30, 1280, 994};
    // The first window is pulled to the area's left and top. The second is held by the far edges:
    // 1920 + 1280 - 600 = 2600 and 30 + 994 - 500 = 524.
    EXPECT_EQ(KeepWithin({1800, 0, 600, 500}, second), (WindowBounds{1920, 30, 600, 500}));
    EXPECT_EQ(KeepWithin({3000, 900, 600, 500}, second), (WindowBounds{2600, 524, 600, 500}));
}

} // namespace

TEST(OptionsPlaceOnFirstRun, ClearOfTheMonitorTowardsTheLowerRightCorner) {
    // The place comes to 1282, 508. The window's right edge at 1728 passes the monitor's left edge
    // at 1700, but its lower edge at 988 ends above the monitor's top at 1000, so they do not
    // overlap.
    EXPECT_EQ(OptionsPlaceOnFirstRun(446, 480, {1700, 1000, 160, 60}, {1920, 1080}),
              (WindowBounds{1920 - 446 - 160 - 32, 1080 - 480 - 60 - 32, 446, 480}));
}

TEST(PlaceClearOf, BesideTheMonitorTheLeastWayWhereItCovers) {
    constexpr MonitorArea screen{0, 0, 1280, 720};
    struct Case {
        const char* what;
        WindowBounds wanted;
        WindowBounds monitor;
        WindowBounds expected;
    };
    // A moved window ends 8 pixels from the monitor. In the centred case, below is 326 + 67 + 8 =
    // 401, a move of 191, while above is 326 - 300 - 8 = 18, a move of 192, so one pixel decides.
    // A side that would leave the screen is not taken, however near it is.
    const Case cases[] = {
        {"not covered: stays", {100, 100, 400, 300}, {800, 500, 160, 67}, {100, 100, 400, 300}},
        {"touching is not covering",
         {100, 100, 400, 300},
         {500, 100, 160, 67},
         {100, 100, 400, 300}},
        {"centred over a centred monitor: below it, the least way",
         {440, 210, 400, 300},
         {560, 326, 160, 67},
         {440, 401, 400, 300}},
        {"nearer the top: above it",
         {440, 200, 400, 300},
         {560, 340, 160, 67},
         {440, 32, 400, 300}},
        {"monitor at the top: below it",
         {440, 10, 400, 300},
         {560, 20, 160, 67},
         {440, 95, 400, 300}},
        {"monitor on its left edge: right of it",
         {100, 100, 400, 600},
         {120, 300, 160, 67},
         {288, 100, 400, 600}},
        {"no side is clear: stays", {0, 0, 1280, 720}, {560, 326, 160, 67}, {0, 0, 1280, 720}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlaceClearOf(c.wanted, c.monitor, screen), c.expected) << c.what;
    }
}

TEST(PlaceClearOf, KeptOnTheMonitorsScreen) {
    // The left side would start at 1300 - 400 - 8 = 892, before this screen begins at 1280. The
    // right side starts at 1300 + 160 + 8 = 1468 and ends at 1868, within 2560.
    constexpr MonitorArea right{1280, 0, 1280, 800};
    // Left of the monitor would leave the right screen; right of it fits.
    EXPECT_EQ(PlaceClearOf({1300, 100, 400, 700}, {1300, 300, 160, 67}, right),
              (WindowBounds{1468, 100, 400, 700}));
}

TEST(CentredOn, TheScreensMiddle) {
    EXPECT_EQ(CentredOn({0, 0, 400, 300}, {1280, 0, 1280, 800}),
              (WindowBounds{1280 + 440, 250, 400, 300}));
}

namespace {

// Two 1280 x 800 monitors side by side on one 2560-wide desktop, and a third below the right
// one, smaller.
constexpr MonitorArea kLeft{0, 0, 1280, 800};
constexpr MonitorArea kRight{1280, 0, 1280, 800};
constexpr MonitorArea kBelow{1280, 800, 1024, 768};
// The first entry stands for the primary, so the order matters to the tie below.
constexpr MonitorArea kDesktop[] = {kLeft, kRight, kBelow};

TEST(MonitorHolding, TheLargestPartElseTheNearestElseThePrimary) {
    struct Case {
        const char* what;
        WindowBounds bounds;
        MonitorArea expected;
    };
    // At 1250 the window has 30 columns on the left monitor and 130 on the right. The one at 200,
    // 1200 touches no monitor: it is 400 pixels below the left one but 920 to the left of the
    // lower one.
    const Case cases[] = {
        {"inside the primary", {100, 100, 160, 67}, kLeft},
        {"inside the right one", {1974, 300, 160, 67}, kRight},
        {"straddling, more on the right", {1250, 300, 160, 67}, kRight},
        {"straddling, more on the left", {1200, 300, 100, 67}, kLeft},
        {"on the monitor below", {1500, 900, 160, 67}, kBelow},
        {"beyond the right edge: the nearest", {3000, 100, 160, 67}, kRight},
        {"below the left monitor, where none is: the nearest", {200, 1200, 160, 67}, kLeft},
        {"far below the lower one", {1400, 5000, 160, 67}, kBelow},
        {"far left of everything", {-5000, 100, 160, 67}, kLeft},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MonitorHolding(c.bounds, kDesktop), c.expected) << c.what;
    }
    // The window has 40 columns on each side of the border at 1280.
    EXPECT_EQ(MonitorHolding({1240, 0, 80, 67}, kDesktop), kLeft) << "a tie goes to the primary";
    // Without monitors the result is an empty area.
    EXPECT_EQ(MonitorHolding({1, 2, 3, 4}, {}), MonitorArea{});
}

// The rule of one screen, counted from the corner of the monitor that holds the window: a
// window on the second monitor stays there, one lost beyond it comes back onto it.
TEST(PlaceOnMonitors, TheRuleAgainstTheMonitorThatHoldsTheWindow) {
    struct Case {
        const char* what;
        WindowBounds bounds;
        WindowBounds expected;
    };
    // At 2600 the window is 1320 from the right monitor's corner, past its width, so it returns to
    // 1280 / 8 = 160 in. The top may stay 4 pixels above the monitor. Too great a width is cut to
    // 1024 without moving the left edge, and the default width is 1280 / 12 = 106 in whole
    // numbers.
    const Case cases[] = {
        {"on the right monitor it stays", {1974, 300, 160, 67}, {1974, 300, 160, 67}},
        {"on the primary it stays", {160, 300, 160, 67}, {160, 300, 160, 67}},
        {"past the right monitor's right edge: an eighth in",
         {2600, 300, 160, 67},
         {1280 + 160, 300, 160, 67}},
        {"above the right monitor", {1974, -50, 160, 67}, {1974, -4, 160, 67}},
        {"wider than the monitor below", {1300, 900, 1100, 67}, {1300, 900, 1024, 67}},
        {"too small on the right: its default width",
         {1974, 300, 10, 67},
         {1974, 300, 1280 / 12, 67}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PlaceOnMonitors(c.bounds, kDesktop), c.expected) << c.what;
    }
    // One monitor at the origin: the same as the rule of one screen.
    const MonitorArea one[] = {{0, 0, 1920, 1080}};
    // The inputs are beyond the right edge, too small and off the corner, and too low and too
    // wide.
    for (const WindowBounds b : {WindowBounds{5000, 100, 160, 67}, WindowBounds{-9, -9, 5, 5},
                                 WindowBounds{100, 2000, 3000, 67}}) {
        EXPECT_EQ(PlaceOnMonitors(b, one), ApplyPlacementRule(b, ScreenSize{1920, 1080}));
    }
}

} // namespace
