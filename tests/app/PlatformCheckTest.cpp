/*
 * Checks the functions that decide from environment settings where the program's windows can
 * appear, and the notices that tell the user about it. The tests hand the variables' values over
 * as plain arguments, so a row needs no change to the real environment. The decisions are checked
 * against tables of inputs and results, the notices by phrases they must contain and by staying on
 * one line.
 */
#include "app/PlatformCheck.h"

#include <gtest/gtest.h>

using namespace brennix;

TEST(PlatformCheck, AWindowSystemIsNamedWhenQtHasADisplayToOpen) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool named;
    };
    // A platform counts only with its own variable: "xcb" with just WAYLAND_DISPLAY is false, and
    // so is "wayland" with just DISPLAY. An empty platform accepts either. Options after a colon
    // do not matter, and in a list one usable entry is enough, so "wayland;xcb" with DISPLAY ":0"
    // is true. Offscreen and vnc need no display, while ";" names nothing and is false.
    const Case cases[] = {
        {"", "", "", false},
        {"", ":0", "", true},
        {"", "", "wayland-0", true},
        {"xcb", "", "", false},
        {"xcb", "", "wayland-0", false},
        {"xcb", ":1", "", true},
        {"xcb:nograb", ":1", "", true},
        {"wayland", "", "", false},
        {"wayland", ":0", "", false},
        {"wayland-egl", "", "wayland-1", true},
        {"wayland;xcb", ":0", "", true},
        {"wayland;xcb", "", "", false},
        {"offscreen", "", "", true},
        {"xcb;offscreen", "", "", true},
        {"vnc:size=800x600", "", "", true},
        {";", "", "", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(WindowSystemNamed({c.platform, c.display, c.wayland}), c.named)
            << "QT_QPA_PLATFORM=" << c.platform << " DISPLAY=" << c.display
            << " WAYLAND_DISPLAY=" << c.wayland;
    }
}

TEST(PlatformCheck, TheNoDisplayNoticeIsOneLineNamingTheDisplay) {
    for (const char* display : {"", ":97"}) {
        const std::string notice = NoDisplayNotice(display);
        EXPECT_EQ(notice.find('\n'), std::string::npos);
        EXPECT_NE(notice.find("no X display was found"), std::string::npos);
        EXPECT_NE(notice.find("--totals and --history need none"), std::string::npos);
        EXPECT_NE(notice.find(*display != '\0' ? "\":97\"" : "DISPLAY is not set"),
                  std::string::npos)
            << notice;
    }
}

TEST(PlatformCheck, TheLayerSurfaceIsTriedInAWaylandSessionUnlessForcedEitherWay) {
    struct Case {
        const char* forced;
        bool waylandSession;
        bool tried;
    };
    // Just "0" and "1" override the session. "yes" acts like the empty string and follows
    // waylandSession.
    const Case cases[] = {
        {"", true, true},  {"", false, false}, {"0", true, false},  {"0", false, false},
        {"1", true, true}, {"1", false, true}, {"yes", true, true}, {"yes", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TryLayerSurface(c.forced, c.waylandSession), c.tried)
            << "BRENNIX_WAYLAND=" << c.forced << " session " << c.waylandSession;
    }
}

TEST(PlatformCheck, TheSurfaceNoticeSaysWhereTheMonitorRunsAndHowToChoose) {
    struct Case {
        bool tried;
        bool layerSurface;
        bool waylandSession;
        const char* says; // empty: no line at all
    };
    const Case cases[] = {
        {true, true, true, "layer surface (BRENNIX_WAYLAND=0"},
        {true, false, true, "offers no layer shell; the monitor runs on XWayland/X11"},
        {false, false, true, "BRENNIX_WAYLAND=0: the monitor runs on XWayland"},
        {false, false, false, ""},
    };
    for (const auto& c : cases) {
        const std::string notice = MonitorSurfaceNotice(c.tried, c.layerSurface,
                                                        "offers no layer shell", c.waylandSession);
        // Searching for an empty string succeeds in any text, so the row that expects silence
        // needs its own comparison; the search below would pass whatever was said.
        if (*c.says == '\0') {
            EXPECT_EQ(notice, "");
            continue;
        }
        EXPECT_NE(notice.find(c.says), std::string::npos) << notice;
        EXPECT_EQ(notice.find('\n'), std::string::npos);
    }
    // A compositor without on-demand keyboard focus: said on the same line.
    const std::string noKeys = MonitorSurfaceNotice(true, true, "", true, false);
    EXPECT_NE(noKeys.find("layer surface"), std::string::npos) << noKeys;
    EXPECT_NE(noKeys.find("cannot take the keyboard"), std::string::npos) << noKeys;
    EXPECT_EQ(MonitorSurfaceNotice(true, true, "", true, true).find("keyboard"), std::string::npos);
}
