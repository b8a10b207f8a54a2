// The monitor window on a screen scaled by 2. The picture, the history ring and the walk
// over it must all count device pixels; run with QT_SCALE_FACTOR=2 (a ctest entry of its
// own does), skipped otherwise.
#include "support/ScaledScreen.h"
#include "app/StartedProgram.h"
#include "app/qt/QtMonitorWindow.h"
#include "graph/History.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/qt/QtScreen.h"
#include "support/TempDir.h"

#include <QGuiApplication>
#include <QScreen>
#include <arpa/inet.h>
#include <fstream>
#include <gtest/gtest.h>

using namespace brennix;

namespace {

TEST(ScaledScreen, AWideWindowShowsNoGapInTheHistoryAfterItWraps) {
    SKIP_UNLESS_SCALED_BY_TWO();
    QtScreen screen;
    const ScreenSize logical = screen.PrimarySize();
    const ScreenSize pixels = screen.PrimaryPixelSize();
    ASSERT_EQ(pixels.width, 2 * logical.width);

    FakeClock clock;
    FakeInterfaceTable table;
    auto& eth = table.AddEthernet(2, "eth0");

    // Wider than half the screen: more device pixels than the screen has logical ones.
    const int width = logical.width * 3 / 4;
    TempDir dir;
    std::ofstream(dir.file("brennix.ini"))
        << "[Brennix]\nScreenX=0\nScreenY=0\nScreenW=" << width << "\nScreenH=60\nAdapter=1\n";
    StartedProgram program(TPlatform{.clock = clock,
                                     .screen = screen,
                                     .settingsPath = dir.file("brennix.ini"),
                                     .interfaces = &table});
    TForm1& form1 = *program;
    ASSERT_EQ(form1.Display.Width(), 2 * width);
    ASSERT_GT(form1.Display.Width(), logical.width);

    for (int tick = 0; tick < pixels.width + 100; ++tick) {
        eth.received += 1000;
        eth.sent += 500;
        clock.Advance(1000);
        form1.Timer1Timer();
    }
    ASSERT_TRUE(form1.HistoryWrapped);

    // Every slot a frame walks over, newest first across the picture, holds a sample.
    const auto h = THistory::Of(form1.CurrentIfObj, form1.SpeedCounter, form1.HistoryWrapped,
                                form1.HistoryWidth);
    int slot = form1.SpeedCounter;
    for (int x = form1.Display.Width() - 1; x >= 0; --x, slot = h.Prev(slot)) {
        ASSERT_EQ(h.DL(slot), 1000u) << "column " << x << ", slot " << slot;
    }
}

} // namespace
