/*
 * Checks window placement as plain arithmetic on left, top, width and height: moving bounds onto a
 * free area, and the first place of the options window.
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
    // Past the far edge, the new position is the area's end less the size: top 60 and height 540
    // reach 600, so the top becomes 574 - 540 = 34. A window larger than the area keeps its size
    // and is aligned at the left or top, as both edges cannot fit.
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
    EXPECT_EQ(KeepWithin({1800, 0, 600, 500}, second), (WindowBounds{1920, 30, 600, 500}));
    // The area's own origin enters the sum: 1920 + 1280 - 600 = 2600 and 30 + 994 - 500 = 524.
    EXPECT_EQ(KeepWithin({3000, 900, 600, 500}, second), (WindowBounds{2600, 524, 600, 500}));
}

} // namespace

TEST(OptionsPlaceOnFirstRun, ClearOfTheMonitorTowardsTheLowerRightCorner) {
    // The result is left 1282 and top 508. The monitor's size counts, but its position of 1700,
    // 1000 does not appear in the sum.
    EXPECT_EQ(OptionsPlaceOnFirstRun(446, 480, {1700, 1000, 160, 60}, {1920, 1080}),
              (WindowBounds{1920 - 446 - 160 - 32, 1080 - 480 - 60 - 32, 446, 480}));
}
