// Runs on a real X server with a window manager (see tests/e2e/test_x11_native_windows.sh):
// other programs' windows named as linked windows come and go, and the layer holds state
// only for those that are there.
#include "platform/x11/OtherClient.h"
#include "platform/x11/X11NativeWindows.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <QtGlobal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>

using namespace brennix;
using namespace brennix::xcbtest;

namespace {

constexpr std::uint32_t kLayered = 0x80000;
constexpr std::uint32_t kTransparent = 0x20;

// Waits until the window manager lists a window of that title; `events`: the program's
// events are handled meanwhile, as its event loop would.
WindowHandle Listed(INativeWindows& windows, const std::string& title, bool events = true) {
    QElapsedTimer waited;
    waited.start();
    WindowHandle found = 0;
    while (found == 0 && waited.elapsed() < 5000) {
        if (events) {
            QCoreApplication::processEvents();
        } else {
            QThread::msleep(10);
        }
        found = windows.FindTopLevelWindow(title);
    }
    return found;
}

void HandleEvents(int ms) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < ms) {
        QCoreApplication::processEvents();
    }
}

// What the monitor does to each linked window when its style is applied.
void Link(INativeWindows& windows, WindowHandle window) {
    windows.SetExStyle(window, windows.ExStyle(window) | kLayered | kTransparent);
    windows.SetLayeredAttributes(window, {0, 128, 2});
    windows.SetTopmost(window, true);
}

using X11LinkedWindows = OtherClient;

TEST_F(X11LinkedWindows, TheStateOfLinkedWindowsGoesWithThem) {
    constexpr int kRounds = 10;
    constexpr int kPerRound = 20;
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE(round);
        std::vector<xcb_window_t> made;
        for (int i = 0; i < kPerRound; ++i) {
            made.push_back(OpenWindow(other, "Linked " + std::to_string(round * kPerRound + i)));
        }
        for (int i = 0; i < kPerRound; ++i) {
            const WindowHandle found =
                Listed(*windows, "Linked " + std::to_string(round * kPerRound + i));
            ASSERT_EQ(found, made[static_cast<std::size_t>(i)]);
            Link(*windows, found);
        }
        EXPECT_EQ(X11TrackedWindows(*windows), static_cast<std::size_t>(kPerRound));
        // Half go while the program handles its events; the rest while it does not, and are
        // dropped at the next lookup.
        for (int i = 0; i < kPerRound / 2; ++i) {
            xcb_destroy_window(other, made[static_cast<std::size_t>(i)]);
        }
        Sync(other);
        HandleEvents(200);
        EXPECT_EQ(X11TrackedWindows(*windows), static_cast<std::size_t>(kPerRound / 2));
        for (int i = kPerRound / 2; i < kPerRound; ++i) {
            xcb_destroy_window(other, made[static_cast<std::size_t>(i)]);
        }
        Sync(other);
        // The window manager takes the windows off its list a moment later.
        QElapsedTimer waited;
        waited.start();
        while (X11TrackedWindows(*windows) != 0 && waited.elapsed() < 5000) {
            QThread::msleep(10);
            windows->FindTopLevelWindow("no such title");
        }
        EXPECT_EQ(X11TrackedWindows(*windows), 0u);
    }
}

TEST_F(X11LinkedWindows, AWindowUnderAReusedIdIsReadAfresh) {
    const xcb_window_t old = OpenWindow(other, "Reused");
    ASSERT_EQ(Listed(*windows, "Reused"), old);
    Link(*windows, old);
    EXPECT_EQ(windows->ExStyle(old), kLayered | kTransparent);
    xcb_disconnect(other);
    other = nullptr;
    // The X server gives a new client the lowest free client number: once the old client is
    // gone, the next one makes its windows under the same ids.
    QElapsedTimer waited;
    waited.start();
    while (other == nullptr && waited.elapsed() < 5000) {
        other = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(other), 0);
        const xcb_setup_t* setup = xcb_get_setup(other);
        if (setup->resource_id_base != (old & ~setup->resource_id_mask)) {
            xcb_disconnect(other);
            other = nullptr;
            QThread::msleep(20);
        }
    }
    if (other == nullptr) {
        GTEST_SKIP() << "the X server gave the next client other ids";
    }
    const xcb_window_t reused = OpenWindow(other, "Reused");
    ASSERT_EQ(reused, old);
    // The old window's end has not been handled: only the lookup can tell.
    ASSERT_EQ(Listed(*windows, "Reused", false), reused);
    EXPECT_EQ(windows->ExStyle(reused), 0u) << "the new window's own style, not the old one's";
    HandleEvents(200);
}

} // namespace
