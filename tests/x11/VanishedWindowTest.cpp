// Runs on a real X server with a window manager (see tests/e2e/test_x11_native_windows.sh).
#include "platform/x11/X11NativeWindows.h"
#include "x11/XcbTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QString>
#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include <xcb/xcb.h>

using namespace brennix;
using namespace brennix::xcbtest;

namespace {

// Global because Qt takes a plain function pointer as message handler, which cannot capture a
// local list.
std::vector<std::string> messages;

void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
    messages.push_back(text.toStdString());
}

// A top-level window of another client, with a title.
xcb_window_t OpenWindow(xcb_connection_t* c, const std::string& title) {
    // Takes the first screen of the connection's setup.
    xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    const xcb_window_t window = xcb_generate_id(c);
    // The value mask is 0, so override-redirect stays off and a window manager may manage the
    // window and list it.
    xcb_create_window(c, XCB_COPY_FROM_PARENT, window, screen->root, 10, 10, 100, 50, 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, screen->root_visual, 0, nullptr);
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        static_cast<std::uint32_t>(title.size()), title.data());
    xcb_map_window(c, window);
    // xcb only queues requests; without the flush the window might never reach the server while
    // the caller waits for it.
    xcb_flush(c);
    return window;
}

TEST(X11NativeWindows, AWindowGoneBetweenLookupAndChangeIsPassedOverSilently) {
    ASSERT_EQ(qEnvironmentVariable("QT_QPA_PLATFORM"), QStringLiteral("xcb"))
        << "runs on an X server";
    const auto windows = MakeX11NativeWindows();
    ASSERT_NE(windows, nullptr);
    // xcb_connect returns an object even on failure, so the error has to be asked for separately.
    xcb_connection_t* other = xcb_connect(nullptr, nullptr);
    ASSERT_EQ(xcb_connection_has_error(other), 0);
    const xcb_window_t window = OpenWindow(other, "Vanishing");

    WindowHandle found = 0;
    QElapsedTimer waited;
    waited.start();
    // The window manager takes up the mapped window in its own time, so the lookup is repeated for
    // up to five seconds.
    while (found == 0 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
        found = windows->FindTopLevelWindow("Vanishing");
    }
    ASSERT_EQ(found, window) << "the window manager lists the window";

    // From here on the handle in found is stale, and each call below has to cope with that.
    xcb_destroy_window(other, window);
    Sync(other);
    messages.clear();
    // Installed only after the lookup has succeeded, so messages from the setup are not counted.
    qInstallMessageHandler(Record);
    windows->ExStyle(found);
    windows->SetExStyle(found, 0x80000 | 0x20 | 0x80);
    windows->SetLayeredAttributes(found, {0x303030, 100, 3});
    windows->SetStyle(found, 0);
    windows->SetStyle(found, 0xC00000);
    windows->SetTopmost(found, true);
    windows->SetTaskbarButton(found, false);
    const std::uint32_t pixels[4] = {0, 0xFFFFFF, 0, 0};
    windows->PictureShown(found, {pixels, 2, 2, 2});
    windows->SetExStyle(found, 0);
    EXPECT_EQ(windows->FindTopLevelWindow("Vanishing"), 0u);
    // Whatever the X server answered has reached the program by now.
    waited.restart();
    // X errors arrive asynchronously, so events are processed for another 300 ms before the list
    // is judged.
    while (waited.elapsed() < 300) {
        QCoreApplication::processEvents();
    }
    // Null brings back Qt's default handler. Only EXPECT checks stand between the two installs, so
    // a failed one cannot skip this.
    qInstallMessageHandler(nullptr);
    // The streamed part is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(messages.empty()) << messages.front();
    xcb_disconnect(other);
}

} // namespace
