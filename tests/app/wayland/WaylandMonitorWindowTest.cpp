#include "app/WaylandMonitorWindow.h"
#include "monitor/TForm1.h"
#include "platform/Clock.h"
#include "platform/fake/FakeInterfaceTable.h"
#include "platform/linux/EpollEventLoop.h"
#include "support/TempDir.h"

#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <future>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

using namespace brennix;

namespace {

// The monitor's place and size and its background colour 0x00BBGGRR (red 16, green 32,
// blue 64), which sway's background (#204060) is not.
constexpr int kLeft = 200;
constexpr int kTop = 150;
constexpr int kWidth = 160;
constexpr int kHeight = 67;
constexpr int kBackground = 0x402010;

// Serves the program's loop alone until `done` holds or `ms` have passed: Qt's loop is a
// loop of its own in this program and never runs.
bool ServeUntil(EpollEventLoop& loop, const std::function<bool()>& done, int ms) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done() && std::chrono::steady_clock::now() < end) {
        loop.DispatchReady();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
}

void Serve(EpollEventLoop& loop, int ms) {
    ServeUntil(
        loop, [] { return false; }, ms);
}

// The compositor's output as it shows it now, read through grim.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> rgb;

    static Screenshot Take() {
        Screenshot shot;
        FILE* pipe = popen("grim -t ppm -", "r");
        if (pipe == nullptr) {
            return shot;
        }
        int max = 0;
        if (std::fscanf(pipe, "P6 %d %d %d", &shot.width, &shot.height, &max) == 3 &&
            std::fgetc(pipe) != EOF && shot.width > 0 && shot.height > 0) {
            shot.rgb.resize(static_cast<std::size_t>(shot.width) * shot.height * 3);
            if (std::fread(shot.rgb.data(), 1, shot.rgb.size(), pipe) != shot.rgb.size()) {
                shot.rgb.clear();
            }
        }
        pclose(pipe);
        return shot;
    }

    // Whether the rectangle holds a pixel of the colour 0x00BBGGRR.
    bool Holds(int left, int top, int width, int height, int colour) const {
        for (int y = std::max(top, 0); y < std::min(top + height, this->height); ++y) {
            for (int x = std::max(left, 0); x < std::min(left + width, this->width); ++x) {
                const unsigned char* p = &rgb[(static_cast<std::size_t>(y) * this->width + x) * 3];
                if (p[0] == (colour & 0xFF) && p[1] == ((colour >> 8) & 0xFF) &&
                    p[2] == ((colour >> 16) & 0xFF)) {
                    return true;
                }
            }
        }
        return false;
    }
};

// Waits until the compositor shows the monitor's background at the bounds, serving the loop
// between screenshots.
bool ShownAt(EpollEventLoop& loop, const WindowBounds& at) {
    return ServeUntil(
        loop,
        [&] {
            const Screenshot shot = Screenshot::Take();
            return shot.Holds(at.left, at.top, at.width, at.height, kBackground) &&
                   !shot.Holds(at.left - 4, at.top - 4, 3, 3, kBackground);
        },
        5000);
}

// The virtual pointer and keyboard of the end-to-end tests, the loop served meanwhile as in
// the running program (sway may fail on a click while the clicked client reads nothing).
bool Pointer(EpollEventLoop& loop, const std::string& arguments) {
    const char* tool = std::getenv("BRENNIX_WAYLAND_POINTER");
    if (tool == nullptr) {
        return false;
    }
    auto done = std::async(std::launch::async, [command = std::string(tool) + " " + arguments] {
        return std::system(command.c_str()) == 0;
    });
    ServeUntil(
        loop, [&] { return done.wait_for(std::chrono::seconds(0)) == std::future_status::ready; },
        10000);
    return done.get();
}

class WaylandMonitorWindowOnItsLoop : public ::testing::Test {
protected:
    void SetUp() override {
        std::string whyNot;
        auto overlay = wayland::TWaylandOverlay::Connect(whyNot);
        ASSERT_NE(overlay, nullptr) << whyNot;
        std::ofstream(dir.file("brennix.ini"))
            << "[Brennix]\nScreenX=" << kLeft << "\nScreenY=" << kTop << "\nScreenW=" << kWidth
            << "\nScreenH=" << kHeight << "\nUpdateInterval=100\nColorBG=" << kBackground
            << "\nTransparency=0\nShowBackground=TRUE\nClickThrough=FALSE\nHideCaption=TRUE\n"
               "HideBorder=TRUE\nAlwaysOnTop=TRUE\nShowInTaskbar=FALSE\n";
        interfaces.AddEthernet(2, "eth0");
        window =
            std::make_unique<TWaylandMonitorWindow>(loop, toolkit, std::move(overlay), nullptr);
        monitor = std::make_unique<TForm1>(TPlatform{.clock = clock,
                                                     .screen = *window,
                                                     .settingsPath = dir.file("brennix.ini"),
                                                     .interfaces = &interfaces,
                                                     .windows = window.get()},
                                           *window);
        window->SetFirstFrameHandler([this] { firstFrame = true; });
    }

    void TearDown() override {
        monitor.reset();
        window.reset();
    }

    TempDir dir;
    SteadyClock clock;
    FakeInterfaceTable interfaces;
    EpollEventLoop loop;
    // No dialog is opened here: the toolkit is never loaded.
    int argc = 1;
    char name[8] = "brennix";
    char* argv[2] = {name, nullptr};
    TToolkitOnDemand toolkit{loop, argc, argv};
    std::unique_ptr<TWaylandMonitorWindow> window;
    std::unique_ptr<TForm1> monitor;
    bool firstFrame = false;
};

} // namespace

TEST_F(WaylandMonitorWindowOnItsLoop, ShowsTicksAndKeepsShowingOnTheProgramsLoopAlone) {
    ASSERT_TRUE(ServeUntil(
        loop, [this] { return firstFrame; }, 5000))
        << "the compositor's configure was never handled, or no frame was presented";
    EXPECT_TRUE(ShownAt(loop, {kLeft, kTop, kWidth, kHeight}));

    // The monitor's timers tick on the loop, each tick drawing a frame the compositor takes
    // and gives back: many more frames than the window has buffers.
    monitor->StartSampling();
    const int readsBefore = interfaces.interfaceReads;
    Serve(loop, 2000);
    EXPECT_GE(interfaces.interfaceReads - readsBefore, 4);

    // Hidden and shown again from outside any of the window's own events, the way the tray
    // does it.
    window->Hide();
    Serve(loop, 300);
    const Screenshot hidden = Screenshot::Take();
    EXPECT_FALSE(hidden.Holds(kLeft, kTop, kWidth, kHeight, kBackground));
    window->Show(false);
    EXPECT_TRUE(ShownAt(loop, {kLeft, kTop, kWidth, kHeight}));
}

TEST_F(WaylandMonitorWindowOnItsLoop, ThePointerAndTheKeysReachTheMonitor) {
    ASSERT_TRUE(ServeUntil(
        loop, [this] { return firstFrame; }, 5000));
    monitor->StartSampling();
    ASSERT_TRUE(ShownAt(loop, {kLeft, kTop, kWidth, kHeight}));

    // A click gives the surface the keyboard; X makes the monitor blink, inverted and back on
    // its own timer. The virtual keyboard is new to the seat: its first press comes before
    // the keyboard's focus, and X acts on the release.
    ASSERT_TRUE(
        Pointer(loop, "click " + std::to_string(kLeft + 80) + " " + std::to_string(kTop + 20)));
    Serve(loop, 300);
    ASSERT_TRUE(Pointer(loop, "key x"));
    EXPECT_TRUE(ServeUntil(
        loop, [this] { return monitor->BlinkInverted(); }, 3000));
    EXPECT_TRUE(ServeUntil(
        loop, [this] { return !monitor->BlinkInverted(); }, 3000));
    const WindowBounds before = window->OuterBounds();

    // A drag takes it elsewhere, and the compositor shows it there.
    ASSERT_TRUE(Pointer(loop, "drag " + std::to_string(before.left + 80) + " " +
                                  std::to_string(before.top + 20) + " " +
                                  std::to_string(before.left + 380) + " " +
                                  std::to_string(before.top + 220)));
    EXPECT_TRUE(ServeUntil(
        loop,
        [&] {
            const WindowBounds now = window->OuterBounds();
            return now.left == before.left + 300 && now.top == before.top + 200;
        },
        3000))
        << window->OuterBounds().left << "," << window->OuterBounds().top;
    EXPECT_TRUE(ShownAt(loop, window->OuterBounds()));
}

// Qt's loop, on its own dispatcher as the program starts it, never runs here and is not
// joined: what the window does must go on with the program's loop alone.
int main(int argc, char** argv) {
    qputenv("QT_NO_GLIB", "1");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
