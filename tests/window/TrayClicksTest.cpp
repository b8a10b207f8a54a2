/*
 * Checks how a run of tray messages turns into one decision when the click timer fires. Short
 * strings of event letters are replayed against a TTrayClicks, and each tick adds a letter to a
 * result string that is compared with the expected one. A second player adds a simulated clock, so
 * that the spacing of clicks decides which of them share a tick. The last test looks at the
 * counter, the timer and the double-click flag between messages.
 */
#include "window/TrayClicks.h"

#include <gtest/gtest.h>
#include <limits>
#include <string>
#include <utility>
#include <vector>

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
            // A tick with the timer stopped leaves no letter at all, which is how "rRt" expects an
            // empty string while a handled double click expects "-".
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
        {"three unpaired clicks before the tick: one double click", "rrrt", "O"},
        {"four unpaired clicks before the tick: still one", "rrrrt", "O"},
        {"a paired double click and two more releases: handled already", "rdrrrt", "-"},
        {"a paired double click and one more release opens the options", "rdrrt", "O"},
        {"a right click drops the pending tick", "rRt", ""},
        {"left, right, left: the count goes on to two", "rRrt", "O"},
        {"a right click alone does nothing", "Rt", ""},
        {"clicks after a tick start over", "rtrt", "HH"},
        {"a double click is forgotten after its tick", "rdrtrt", "-H"},
    };
    for (const auto& c : cases) {
        // A new object for each case, since a count or double-click flag left over would change
        // the next result.
        TTrayClicks clicks;
        EXPECT_EQ(Play(clicks, c.events), c.ticks) << c.name;
    }
}

// Plays messages at their times in milliseconds through a click timer of 222 ms that starts
// at a release when it is not running, as the monitor's timer does.
std::string PlayTimed(const std::vector<std::pair<int, char>>& events) {
    constexpr int kClickTimerMs = 222;
    TTrayClicks clicks;
    std::string out;
    int due = 0;
    // Uses <=, so a tick due at the same millisecond as an event is played before it.
    const auto fireUntil = [&](int now) {
        if (clicks.TimerRunning() && due <= now) {
            out += Play(clicks, "t");
        }
    };
    for (const auto& [at, e] : events) {
        fireUntil(at);
        // Must be asked before the release is played, because the release itself starts the timer.
        // Later releases leave the due time alone: with releases at 820, 880 and 880 it stays
        // 1042, so all three fall under one tick.
        if (e == 'r' && !clicks.TimerRunning()) {
            due = at + kClickTimerMs;
        }
        // The result can be dropped because only 't' produces letters, and ticks go through
        // fireUntil.
        Play(clicks, std::string(1, e));
    }
    // Lets the last timer run out: releases at 0, 300 and 600 fire at 222 and 522, and the third
    // tick, due at 822, comes only from here.
    fireUntil(std::numeric_limits<int>::max());
    return out;
}

TEST(TrayClicks, ClicksAtTheirTimes) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, char>> events;
        const char* ticks;
    };
    const Case cases[] = {
        {"waybar's double click: an activation for each press and one for the double click",
         {{820, 'r'}, {880, 'r'}, {880, 'r'}},
         "O"},
        {"a host that activates once for each press of a double click", {{0, 'r'}, {60, 'r'}}, "O"},
        {"the same three activations, slower than the click timer",
         {{0, 'r'}, {300, 'r'}, {600, 'r'}},
         "HHH"},
        {"a double click the window system pairs: release, double click, release",
         {{0, 'r'}, {120, 'd'}, {120, 'r'}},
         "-"},
        {"single clicks apart hide and show", {{0, 'r'}, {1000, 'r'}}, "HH"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PlayTimed(c.events), c.ticks) << c.name;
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
    clicks.Release();
    // The releases on both sides of the right click count together, so this tick sees two and
    // opens the options, even with the earlier double click still remembered.
    EXPECT_EQ(clicks.TimerFired(), Tick::ShowOptions);
    EXPECT_EQ(clicks.Counter(), -1);
    EXPECT_FALSE(clicks.DoubleClicked());
}

} // namespace
