/*
 * Checks how tray clicks are told apart with a delayed tick. Each left release counts up from -1
 * and starts the timer, and TimerFired judges the count: 0 toggles hiding unless a double click
 * came before, 1 opens the options, 2 and 3 toggle hiding again. A right release stops the timer
 * but keeps the count. A tick resets both the count and the double-click mark.
 */
#include "window/TrayClicks.h"

#include <gtest/gtest.h>
#include <string>

using namespace brennix;

namespace {

using Tick = TTrayClicks::Tick;

// Plays the tray's messages: 'r' left release, 'd' double click, 'R' right release, 't' the
// click timer firing (only when it runs, as a real timer does). Returns the tick results.
std::string Play(TTrayClicks& clicks, const std::string& events) {
    std::string out;
    for (const char e : events) {
        switch (e) {
        case 'r':
            clicks.Release();
            break;
        case 'd':
            clicks.DoubleClick();
            break;
        case 'R':
            clicks.RightRelease();
            break;
        case 't':
            // A stopped timer adds nothing to the result, not even a dash, so an empty string
            // means that no tick came and a dash means a tick without action.
            if (clicks.TimerRunning()) {
                const Tick tick = clicks.TimerFired();
                out += tick == Tick::ShowOptions ? 'O' : tick == Tick::ToggleHide ? 'H' : '-';
            }
            break;
        }
    }
    return out;
}

TEST(TrayClicks, ClickSequences) {
    struct Case {
        const char* name;
        const char* events;
        const char* ticks;
    };
    const Case cases[] = {
        {"single click hides or shows", "rt", "H"},
        {"double click: options at once, nothing at the tick", "rdrt", "-"},
        {"two unpaired clicks open the options", "rrt", "O"},
        {"three clicks hide or show", "rrrt", "H"},
        {"four clicks hide or show", "rrrrt", "H"},
        {"a right click drops the pending tick", "rRt", ""},
        {"left, right, left: the count goes on to two", "rRrt", "O"},
        {"a right click alone does nothing", "Rt", ""},
        {"clicks after a tick start over", "rtrt", "HH"},
        {"a double click is forgotten after its tick", "rdrtrt", "-H"},
    };
    for (const auto& c : cases) {
        TTrayClicks clicks;
        EXPECT_EQ(Play(clicks, c.events), c.ticks) << c.name;
    }
}

TEST(TrayClicks, StateAfterEachMessage) {
    TTrayClicks clicks;
    EXPECT_EQ(clicks.Counter(), -1);
    clicks.Release();
    EXPECT_EQ(clicks.Counter(), 0);
    EXPECT_TRUE(clicks.TimerRunning());
    clicks.DoubleClick();
    EXPECT_EQ(clicks.Counter(), -1);
    EXPECT_FALSE(clicks.TimerRunning());
    EXPECT_TRUE(clicks.DoubleClicked());
    clicks.Release();
    clicks.RightRelease();
    EXPECT_EQ(clicks.Counter(), 0) << "the right click keeps the count";
    EXPECT_FALSE(clicks.TimerRunning());
    // This release raises the kept count from 0 to 1, so the tick opens the options although only
    // one click followed the right one.
    clicks.Release();
    EXPECT_EQ(clicks.TimerFired(), Tick::ShowOptions);
    EXPECT_EQ(clicks.Counter(), -1);
    EXPECT_FALSE(clicks.DoubleClicked());
}

} // namespace
