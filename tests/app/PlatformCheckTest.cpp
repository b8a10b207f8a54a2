#include "app/PlatformCheck.h"

#include <gtest/gtest.h>

TEST(PlatformCheck, AWindowSystemIsNamedWhenQtHasADisplayToOpen) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool named;
    };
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
