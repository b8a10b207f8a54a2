/*
 * Checks where a popup menu opens relative to a window. A point outside the window is used as
 * asked, shifted only as far as needed to keep the menu on the screen. A point inside makes
 * PopupBeside try below, above, right and left in that order, and fall back to the point itself
 * when none has room.
 */
#include "window/PopupPlace.h"

#include <gtest/gtest.h>

using namespace brennix;

TEST(PopupBeside, PutsTheMenuBesideTheWindowNearestToWhereItWasAskedFor) {
    constexpr ScreenSize kScreen{1280, 720};
    constexpr ScreenSize kMenu{260, 250};
    struct Case {
        const char* name;
        WindowBounds window;
        PopupPoint at;
        PopupPoint expected;
    };
    // In the row without room below, 560 + 67 + 250 = 877 exceeds 720, so the menu goes to 560 -
    // 250 = 310, and the asked column 1040 is pulled back to 1280 - 260 = 1020.
    const Case cases[] = {
        {"away from the window (a tray click): where asked",
         {100, 80, 160, 67},
         {900, 400},
         {900, 400}},
        {"away from the window, kept on the screen", {100, 80, 160, 67}, {1270, 700}, {1020, 470}},
        {"room below: just under the window, at the click's column",
         {100, 80, 160, 67},
         {140, 110},
         {140, 147}},
        {"below, pushed left to stay on the screen", {1100, 80, 160, 67}, {1200, 110}, {1020, 147}},
        {"no room below: just above", {1000, 560, 160, 67}, {1040, 590}, {1020, 310}},
        {"neither below nor above: to the right, at the click's row",
         {100, 200, 160, 400},
         {150, 300},
         {260, 300}},
        {"right is full too: to the left", {1000, 200, 200, 400}, {1100, 500}, {740, 470}},
        {"partly off the top left: below, never off the screen",
         {-4, -4, 160, 67},
         {10, 10},
         {10, 63}},
        {"a window as large as the screen: where asked", {0, 0, 1280, 720}, {600, 300}, {600, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(PopupBeside(c.window, kMenu, kScreen, c.at), c.expected);
    }
}
