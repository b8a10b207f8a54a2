// Runs on a real X server without a window manager (see
// tests/e2e/test_x11_stacking_without_wm.sh): the test plays the window manager's part in
// the ICCCM's withdrawal, marking the window as taken over with WM_STATE and letting it go
// again by removing the property, so it decides when each step happens.
#include "platform/x11/X11NativeWindows.h"
#include "platform/x11/XcbTestSupport.h"
#include "window/StyleWords.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWindow>
#include <QtGlobal>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>
#include <xcb/xcb.h>

using namespace brennix;
using namespace brennix::xcbtest;

namespace {

// The values of a 32-bit property, empty where it is missing.
std::vector<std::uint32_t> Values(xcb_connection_t* c, xcb_window_t window, const char* name) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, window, Atom(c, name), XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
        nullptr);
    std::vector<std::uint32_t> values;
    if (reply != nullptr && reply->format == 32) {
        const auto* data = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        values.assign(data, data + xcb_get_property_value_length(reply) / 4);
    }
    std::free(reply);
    return values;
}

bool Has(const std::vector<std::uint32_t>& values, xcb_atom_t atom) {
    return std::find(values.begin(), values.end(), atom) != values.end();
}

bool Mapped(xcb_connection_t* c, xcb_window_t window) {
    xcb_get_window_attributes_reply_t* attributes =
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr);
    const bool mapped = attributes != nullptr && attributes->map_state != XCB_MAP_STATE_UNMAPPED;
    std::free(attributes);
    return mapped;
}

// The window manager takes the window over (WM_STATE normal) or lets it go (no WM_STATE).
void TakeOver(xcb_connection_t* c, xcb_window_t window) {
    const std::uint32_t normal[2] = {1, XCB_WINDOW_NONE};
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, normal);
    Sync(c);
}
void LetGo(xcb_connection_t* c, xcb_window_t window) {
    xcb_delete_property(c, window, Atom(c, "WM_STATE"));
    Sync(c);
}

} // namespace

// Window managers read the window type only when they take a window over. A change of it on
// a window they hold unmaps the window; it is mapped again, with the new type and states
// written and a user time of 0 (not to be focused), once the window manager has let it go.
TEST(X11Withdrawal, ANewTypeForAHeldWindowIsWrittenWhenTheWindowManagerLetsGoThenItIsMapped) {
    ASSERT_EQ(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("xcb"))
        << "runs on an X server";
    xcb_connection_t* wm = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(wm), 0);
    const auto windows = MakeX11NativeWindows();
    ASSERT_NE(windows, nullptr);
    QWindow monitor;
    monitor.setGeometry(40, 40, 120, 60);
    monitor.show();
    const auto ours = static_cast<xcb_window_t>(monitor.winId());
    Pump(200);
    const xcb_atom_t normal = Atom(wm, "_NET_WM_WINDOW_TYPE_NORMAL");
    const xcb_atom_t utility = Atom(wm, "_NET_WM_WINDOW_TYPE_UTILITY");

    // Not held yet: written at once.
    windows->SetExStyle(ours, 0);
    windows->SetTaskbarButton(ours, true);
    ASSERT_EQ(Values(wm, ours, "_NET_WM_WINDOW_TYPE"), std::vector<std::uint32_t>{normal});

    TakeOver(wm, ours);
    Pump(100);
    windows->SetExStyle(ours, WS_EX_TOOLWINDOW);
    Pump(200);
    EXPECT_FALSE(Mapped(wm, ours)) << "unmapped, for the window manager to let it go";
    EXPECT_EQ(Values(wm, ours, "_NET_WM_WINDOW_TYPE"), std::vector<std::uint32_t>{normal})
        << "nothing written while the window manager holds it";

    LetGo(wm, ours);
    Pump(200);
    EXPECT_TRUE(Mapped(wm, ours)) << "mapped again";
    EXPECT_EQ(Values(wm, ours, "_NET_WM_WINDOW_TYPE"), std::vector<std::uint32_t>{utility});
    const auto states = Values(wm, ours, "_NET_WM_STATE");
    EXPECT_TRUE(Has(states, Atom(wm, "_NET_WM_STATE_SKIP_PAGER")));
    EXPECT_TRUE(Has(states, Atom(wm, "_KDE_NET_WM_STATE_SKIP_SWITCHER")));
    EXPECT_FALSE(Has(states, Atom(wm, "_NET_WM_STATE_SKIP_TASKBAR")));
    const auto holder = Values(wm, ours, "_NET_WM_USER_TIME_WINDOW");
    EXPECT_EQ(Values(wm, holder.empty() ? ours : holder[0], "_NET_WM_USER_TIME"),
              std::vector<std::uint32_t>{0});

    // Hidden by the toolkit before the window manager lets go: it stays hidden.
    TakeOver(wm, ours);
    Pump(100);
    windows->SetExStyle(ours, 0);
    Pump(200);
    monitor.hide();
    Pump(100);
    LetGo(wm, ours);
    Pump(200);
    EXPECT_FALSE(Mapped(wm, ours)) << "the toolkit hid it meanwhile";
    EXPECT_EQ(Values(wm, ours, "_NET_WM_WINDOW_TYPE"), std::vector<std::uint32_t>{normal});

    xcb_disconnect(wm);
}
