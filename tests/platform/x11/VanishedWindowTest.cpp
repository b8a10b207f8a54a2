// Runs on a real X server with a window manager (see tests/e2e/test_x11_native_windows.sh).
#include "platform/x11/OtherClient.h"
#include "platform/x11/X11NativeWindows.h"
#include "platform/x11/XcbTestSupport.h"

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

// Record adds to this list while it is Qt's message handler. The test empties it once the window
// is gone, so only what the later calls cause is counted.
std::vector<std::string> messages;

// The message type is ignored, so a debug line breaks the silence as much as a warning does.
void Record(QtMsgType, const QMessageLogContext&, const QString& text) {
    messages.push_back(text.toStdString());
}

using X11NativeWindows = OtherClient;

TEST_F(X11NativeWindows, AWindowGoneBetweenLookupAndChangeIsPassedOverSilently) {
    const xcb_window_t window = OpenWindow(other, "Vanishing");

    WindowHandle found = 0;
    QElapsedTimer waited;
    waited.start();
    while (found == 0 && waited.elapsed() < 5000) {
        QCoreApplication::processEvents();
        found = windows->FindTopLevelWindow("Vanishing");
    }
    ASSERT_EQ(found, window) << "the window manager lists the window";

    xcb_destroy_window(other, window);
    // The destroy request may still wait in this connection's buffer. The round trip makes the X
    // server carry it out, so the calls below meet an id that is already dead.
    Sync(other);
    messages.clear();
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
    // Errors for requests without a reply come back later as events, so Record stays installed
    // while they arrive.
    while (waited.elapsed() < 300) {
        QCoreApplication::processEvents();
    }
    qInstallMessageHandler(nullptr);
    // front() is evaluated only when the check fails, and then the list is not empty.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

} // namespace
