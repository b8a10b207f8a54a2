#include "platform/TrayPresses.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

using namespace brennix;

namespace {

// Steps: "p" press / "r" release, the button, the time in ms and the x offset; the events
// as letters: L left release, D double click, R right release.
std::string EventsOf(const char* steps) {
    TTrayPresses presses;
    std::string out;
    char kind = 0;
    int button = 0;
    unsigned time = 0;
    int x = 0;
    int read = 0;
    for (const char* s = steps;
         std::sscanf(s, " %c%d@%u+%d%n", &kind, &button, &time, &x, &read) == 4; s += read) {
        const auto events = kind == 'p' ? presses.Press(button, time, 100 + x, 10)
                                        : presses.Release(button, time, 100 + x, 10);
        for (const TrayEvent e : events) {
            out += e == TrayEvent::LeftRelease ? 'L' : e == TrayEvent::DoubleClick ? 'D' : 'R';
        }
    }
    return out;
}

TEST(TrayPresses, ClicksAndDoubleClicksInTheWindowsShellsOrder) {
    struct Case {
        const char* steps;
        const char* events;
    };
    const Case cases[] = {
        {"p1@1000+0 r1@1050+0", "L"},
        {"p1@1000+0 r1@1050+0 p1@1110+0 r1@1160+0", "LDL"},
        {"p1@1000+0 r1@1050+0 p1@1400+0 r1@1450+0", "LDL"}, // just within the time
        {"p1@1000+0 r1@1050+0 p1@1401+0 r1@1450+0", "LL"},  // just after it
        {"p1@1000+0 r1@1050+0 p1@1100+5 r1@1150+5", "LDL"},
        {"p1@1000+0 r1@1050+0 p1@1100+6 r1@1150+6", "LL"}, // moved too far
        // A third quick click is a single click again; a fourth pairs with it.
        {"p1@1000+0 r1@1020+0 p1@1100+0 r1@1120+0 p1@1200+0 r1@1220+0 p1@1300+0 r1@1320+0",
         "LDLLDL"},
        {"p3@1000+0 r3@1050+0", "R"},
        {"p1@1000+0 r1@1020+0 p3@1050+0 r3@1070+0 p1@1100+0 r1@1120+0", "LRL"},
        {"p2@1000+0 r2@1050+0", ""},
        // The server's clock wraps.
        {"p1@4294967290+0 r1@4294967295+0 p1@100+0 r1@150+0", "LDL"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(EventsOf(c.steps), c.events) << c.steps;
    }
}

} // namespace
