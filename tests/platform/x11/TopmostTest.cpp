// Runs on a real X server without a window manager (see
// tests/e2e/test_x11_stacking_without_wm.sh): the test keeps the window manager's stacking
// list itself, so it decides what the list says and sees every restack the program asks for.
#include "platform/x11/X11NativeWindows.h"
#include "platform/x11/XcbTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QWindow>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>
#include <xcb/xcb.h>

using namespace brennix;
using namespace brennix::xcbtest;

namespace {

// What a window manager announces: the stacking list (bottom to top) on the root, and the
// state it granted on the window.
void ListStacking(xcb_connection_t* c, const std::vector<xcb_window_t>& bottomToTop) {
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, Root(c), Atom(c, "_NET_CLIENT_LIST_STACKING"),
                        XCB_ATOM_WINDOW, 32, static_cast<std::uint32_t>(bottomToTop.size()),
                        bottomToTop.data());
    Sync(c);
}

void GrantAbove(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t above = Atom(c, "_NET_WM_STATE_ABOVE");
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, Atom(c, "_NET_WM_STATE"), XCB_ATOM_ATOM,
                        32, 1, &above);
    Sync(c);
}

// True when the window is above the other one among the root's children, as the X server
// stacks them.
bool StackedAbove(xcb_connection_t* c, xcb_window_t window, xcb_window_t other) {
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, Root(c)), nullptr);
    int at = -1;
    int otherAt = -1;
    if (tree != nullptr) {
        const xcb_window_t* children = xcb_query_tree_children(tree);
        for (int i = 0; i < xcb_query_tree_children_length(tree); ++i) {
            at = children[i] == window ? i : at;
            otherAt = children[i] == other ? i : otherAt;
        }
    }
    std::free(tree);
    return at > otherAt && otherAt >= 0;
}

// Raises a window the way a window manager does, straight through the X server.
void Raise(xcb_connection_t* c, xcb_window_t window) {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    xcb_configure_window(c, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    Sync(c);
}

bool HasWindowManager(xcb_connection_t* c) {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c,
        xcb_get_property(c, 0, Root(c), Atom(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr);
    const bool has = reply != nullptr && xcb_get_property_value_length(reply) == 4;
    std::free(reply);
    return has;
}

// What a window manager writes on a window it has taken over.
void Manage(xcb_connection_t* c, xcb_window_t window) {
    const xcb_atom_t wmState = Atom(c, "WM_STATE");
    const std::uint32_t normal[2] = {1, XCB_WINDOW_NONE};
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, wmState, wmState, 32, 2, normal);
    Sync(c);
}

} // namespace

// The monitor's window and a rival beside it, on an X server where the test itself keeps the
// window manager's stacking list over its connection `wm`.
class X11Stacking : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("xcb"))
            << "runs on an X server";
        wm = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(wm), 0);
        ASSERT_FALSE(HasWindowManager(wm))
            << "runs where no window manager keeps the stacking list (the test keeps it)";
        windows = MakeX11NativeWindows();
        ASSERT_NE(windows, nullptr);
        monitor.setGeometry(40, 40, 120, 60);
        monitor.show();
        rival.setGeometry(100, 40, 120, 60);
        rival.show();
        ours = static_cast<xcb_window_t>(monitor.winId());
        other = static_cast<xcb_window_t>(rival.winId());
        Pump(200);
    }
    void TearDown() override {
        windows.reset();
        if (wm != nullptr) {
            xcb_disconnect(wm);
        }
    }

    xcb_connection_t* wm = nullptr;
    std::unique_ptr<INativeWindows> windows;
    QWindow monitor;
    QWindow rival;
    xcb_window_t ours = XCB_WINDOW_NONE;
    xcb_window_t other = XCB_WINDOW_NONE;
};

// The monitor re-asserts "on top" once a tick. A window the window manager lists at the top
// of its stacking order is left alone (under a window manager each restack request makes it
// restack and answer, waking it and the program once a tick for nothing); once another window
// has come over it, the next tick asks for the raise again.
TEST_F(X11Stacking, TheTickRaisesATopmostWindowOnlyWhenTheStackingListHasAnotherOnTop) {

    windows->SetTopmost(ours, true);
    GrantAbove(wm, ours);
    ListStacking(wm, {other, ours});
    Pump(200);
    ASSERT_TRUE(StackedAbove(wm, ours, other)) << "the first call raises the window";

    // The rival comes over the monitor, but the list still names the monitor on top: the
    // ticks send nothing, so the X server's stacking stays as it is.
    Raise(wm, other);
    Pump(200);
    ASSERT_TRUE(StackedAbove(wm, other, ours));
    for (int tick = 0; tick < 3; ++tick) {
        windows->SetTopmost(ours, true);
        Pump(50);
    }
    EXPECT_TRUE(StackedAbove(wm, other, ours)) << "no restack while listed on top";

    // The list now names the rival on top: the next tick raises the monitor.
    ListStacking(wm, {ours, other});
    Pump(200);
    windows->SetTopmost(ours, true);
    Pump(200);
    EXPECT_TRUE(StackedAbove(wm, ours, other)) << "raised again once another is listed on top";

    // Where no stacking list is kept, every tick raises.
    xcb_delete_property(wm, Root(wm), Atom(wm, "_NET_CLIENT_LIST_STACKING"));
    Sync(wm);
    Pump(200);
    Raise(wm, other);
    Pump(200);
    ASSERT_TRUE(StackedAbove(wm, other, ours));
    windows->SetTopmost(ours, true);
    Pump(200);
    EXPECT_TRUE(StackedAbove(wm, ours, other)) << "raised where no list is kept";
}

// Switched on while the window manager holds the window, "on top" is asked for through the
// state alone: the window manager raises the window into its layer, and a raise request
// beside it would make some window managers (Xfwm4) give the window the keyboard too. Once
// on top, the tick's raise comes back when another window is listed above it.
TEST_F(X11Stacking, AManagedWindowSwitchedOnTopIsLeftToTheWindowManagerToRaise) {
    Manage(wm, ours);
    Raise(wm, other);
    Pump(200);
    ASSERT_TRUE(StackedAbove(wm, other, ours));

    windows->SetTopmost(ours, true);
    Pump(200);
    EXPECT_TRUE(StackedAbove(wm, other, ours)) << "no raise request as the state is asked for";

    GrantAbove(wm, ours);
    ListStacking(wm, {ours, other});
    Pump(200);
    windows->SetTopmost(ours, true);
    Pump(200);
    EXPECT_TRUE(StackedAbove(wm, ours, other)) << "the tick raises it once another is on top";
}
