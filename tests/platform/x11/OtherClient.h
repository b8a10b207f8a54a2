#pragma once

// Windows of another X client, for the tests of the native window layer.

#include "platform/x11/X11NativeWindows.h"
#include "platform/x11/XcbTestSupport.h"

#include <QString>
#include <QtGlobal>
#include <cstdint>
#include <cstdlib>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <xcb/xcb.h>

// A mapped top-level window with a title.
inline xcb_window_t OpenWindow(xcb_connection_t* c, const std::string& title) {
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 100, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(c, window);
    xcb_flush(c);
    return window;
}

// The native window layer over Qt's connection to the X server, and another client's
// connection. The tests run on an X server, started by the end-to-end script that runs them.
class OtherClient : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("xcb"))
            << "runs on an X server";
        windows = brennix::MakeX11NativeWindows();
        ASSERT_NE(windows, nullptr);
        other = xcb_connect(nullptr, nullptr);
        ASSERT_EQ(xcb_connection_has_error(other), 0);
    }
    void TearDown() override {
        if (other != nullptr) {
            xcb_disconnect(other);
        }
    }

    std::unique_ptr<brennix::INativeWindows> windows;
    xcb_connection_t* other = nullptr;
};
