// The Win32 shell of the monitor, run under wine by the Windows test run: the monitor on a
// real window of its own class, ticking, with its style changing.
#include "app/win/WinMonitorWindow.h"
#include "monitor/TForm1.h"
#include "options/OptionsWithoutWindow.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/fake/FakePlatform.h"
#include "platform/win/WinNativeWindows.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <memory>

#include <windows.h>

using namespace brennix;

namespace {

class WinMonitor : public ::testing::Test {
protected:
    void SetUp() override {
        table.AddEthernet(2, "eth0");
        std::FILE* file = _wfopen(std::filesystem::path(dir.file("brennix.ini")).c_str(), L"wb");
        std::fputs("[Brennix]\r\nScreenX=50\r\nScreenY=60\r\nScreenW=300\r\nScreenH=100\r\n"
                   "GridUnits=TRUE\r\nLevelWidth=10\r\n",
                   file);
        std::fclose(file);
        monitor = std::make_unique<TForm1>(TPlatform{.clock = clock,
                                                     .screen = screen,
                                                     .settingsPath = dir.file("brennix.ini"),
                                                     .interfaces = &table,
                                                     .windows = &windows},
                                           window);
        monitor->StartSampling();
    }
    void TearDown() override { monitor.reset(); }

    void Tick(std::uint64_t bytes) {
        table.Row(2).received += bytes;
        table.Row(2).sent += bytes / 3;
        clock.Advance(1000);
        monitor->TimerFired(TimerId::Sampling);
        // What the message loop would do between ticks: paint.
        UpdateWindow(window.Handle());
    }

    TempDir dir;
    FakeClock clock;
    FakeScreen screen{{1920, 1080}};
    FakeInterfaceTable table;
    WinNativeWindows windows;
    TWinMonitorWindow window{{}, [](TForm1& m) -> std::unique_ptr<IOptionsWindow> {
                                 return std::make_unique<TOptionsWithoutWindow>(m);
                             }};
    std::unique_ptr<TForm1> monitor;
};

TEST_F(WinMonitor, TheWindowIsAtItsStoredBoundsAndShowsThePicture) {
    RECT r{};
    GetWindowRect(window.Handle(), &r);
    EXPECT_EQ(r.left, 50);
    EXPECT_EQ(r.top, 60);
    EXPECT_EQ(r.right - r.left, 300);
    EXPECT_EQ(r.bottom - r.top, 100);
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    EXPECT_EQ(GetWindow(window.Handle(), GW_OWNER), window.ApplicationWindow())
        << "the taskbar button belongs to the application window";
    RECT client{};
    GetClientRect(window.Handle(), &client);
    EXPECT_EQ(monitor->Display.Width(), client.right);
    EXPECT_EQ(monitor->Display.Height(), client.bottom);
    Tick(0);
    Tick(50000);
    EXPECT_TRUE(monitor->bdrawn);
}

// The style words the monitor computes hold only the bits it decides: the window keeps being
// visible, and style changes keep the monitor drawing.
TEST_F(WinMonitor, StyleChangesKeepTheWindowsOwnState) {
    const auto exStyle = [this] { return GetWindowLongW(window.Handle(), GWL_EXSTYLE); };
    monitor->bClickThrough = true;
    monitor->SetFormStyle();
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    EXPECT_NE(exStyle() & WS_EX_TRANSPARENT, 0);
    EXPECT_NE(exStyle() & WS_EX_LAYERED, 0);
    monitor->bClickThrough = false;
    monitor->tpCount = 0;
    monitor->AlphaBlendValue = 255;
    monitor->bBG = true;
    monitor->SetFormStyle();
    EXPECT_TRUE(IsWindowVisible(window.Handle()));
    EXPECT_EQ(exStyle() & (WS_EX_TRANSPARENT | WS_EX_LAYERED), 0);
    monitor->bShowInaltTab = false;
    monitor->SetFormStyle();
    EXPECT_NE(exStyle() & WS_EX_TOOLWINDOW, 0);
    monitor->bOnTop = true;
    monitor->SetFormStyle();
    EXPECT_NE(exStyle() & WS_EX_TOPMOST, 0);
}

// People leave it running all day: the window system's objects it holds stay as many.
TEST_F(WinMonitor, GuiObjectsStayFlatOverManyTicksAndStyleChanges) {
    const auto counts = [] {
        return std::pair{GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
                         GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS)};
    };
    for (int i = 0; i < 50; ++i) {
        Tick(10000);
    }
    const auto before = counts();
    int menusReplaced = 0;
    for (int tick = 0; tick < 10000; ++tick) {
        Tick(static_cast<std::uint64_t>(tick % 97) * 1000);
        if (tick % 500 == 0) {
            monitor->bBG = !monitor->bBG;
            monitor->SetFormStyle();
            HMENU old = window.Menu();
            monitor->ToggleHide(); // the menu is made anew with the new caption
            // Wine counts no objects (GetGuiResources gives 0 there): the menu it replaced
            // must be gone all the same.
            menusReplaced += window.Menu() != old && !IsMenu(old) ? 1 : 0;
        }
    }
    EXPECT_EQ(menusReplaced, 20);
    const auto after = counts();
    EXPECT_EQ(after.first, before.first) << "GDI objects";
    EXPECT_EQ(after.second, before.second) << "USER objects";
    std::printf("GDI objects %lu, USER objects %lu over 10000 ticks\n", after.first, after.second);
}

} // namespace
