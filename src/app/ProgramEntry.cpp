#include "app/ProgramEntry.h"

#include "app/CommandLine.h"
#include "app/PlatformCheck.h"
#include "app/SingleInstance.h"
#include "app/SystemDecimalPoint.h"
#include "app/TerminationWatch.h"
#include "app/ToolkitOnDemand.h"
#include "app/WaylandMonitorWindow.h"
#include "app/X11LinkedWindows.h"
#include "app/X11MonitorWindow.h"
#include "app/X11WindowScreen.h"
#include "monitor/TForm1.h"
#include "platform/ExitHook.h"
#include "platform/FileStore.h"
#include "platform/linux/EpollEventLoop.h"
#include "platform/linux/NetlinkInterfaceTable.h"
#include "platform/tray/LinuxTray.h"
#include "traffic/FormatBytes.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

namespace brennix {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

int RunProgram(int argc, char** argv) {
    std::string settingsPath;
    if (int status = 0; !ReadStartCommand(argc, argv, settingsPath, status)) {
        return status;
    }
    // The program's one loop: the monitor's window, the tray's bus and X connection, netlink,
    // signals and the single-instance socket wait in it, and the toolkit's dispatcher serves
    // it once a dialog has loaded the toolkit.
    EpollEventLoop loop;
    SingleInstance instance(loop, settingsPath, std::getenv("XDG_RUNTIME_DIR"));
    const std::string display = Environment("DISPLAY");
    const std::string wayland = Environment("WAYLAND_DISPLAY").empty()
                                    ? Environment("WAYLAND_SOCKET")
                                    : Environment("WAYLAND_DISPLAY");
    if (!WindowSystemNamed({Environment("QT_QPA_PLATFORM"), display, wayland})) {
        // A monitor that runs with this settings file shows its options window on its own
        // display; anything else needs one.
        if (instance.policy.AskRunningOnce(TInstancePolicy::kOnceWait)) {
            return 0;
        }
        std::fprintf(stderr, "%s\n", NoDisplayNotice(display).c_str());
        return 1;
    }
    // The monitor as a layer surface where the compositor offers one; otherwise the overlay
    // hints need X11, and on a Wayland desktop the program runs on XWayland. The toolkit keeps
    // X11 for the options window, the history window and the menu where it can.
    const bool waylandSession = !wayland.empty();
    const bool tryLayerSurface = TryLayerSurface(Environment("BRENNIX_WAYLAND"), waylandSession);
    std::string noLayerSurface;
#ifdef BRENNIX_WAYLAND_OVERLAY
    std::unique_ptr<wayland::TWaylandOverlay> overlay;
    if (tryLayerSurface) {
        overlay = wayland::TWaylandOverlay::Connect(noLayerSurface);
    }
    const bool layerSurface = overlay != nullptr;
    const bool keysOnClick = layerSurface && overlay->OnDemandFocusOffered();
#else
    const bool keysOnClick = false;
    const bool layerSurface = false;
    noLayerSurface = "this build has no Wayland support";
#endif
    if (const auto notice = MonitorSurfaceNotice(tryLayerSurface, layerSurface, noLayerSurface,
                                                 waylandSession, keysOnClick);
        !notice.empty()) {
        std::fprintf(stderr, "%s\n", notice.c_str());
    }
    if (Environment("QT_QPA_PLATFORM").empty() && !display.empty()) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    }
    // The monitor on an X connection of its own, whose events the program's loop serves;
    // BRENNIX_X11_WINDOW=qt makes it the toolkit's window.
    const bool ownX11Window = !layerSurface && !display.empty() &&
                              Environment("QT_QPA_PLATFORM") == "xcb" &&
                              Environment("BRENNIX_X11_WINDOW") != "qt";
    TToolkitOnDemand toolkit(loop, argc, argv);
    std::unique_ptr<TX11WindowScreen> x11Screen;
    std::unique_ptr<TX11MonitorWindow> x11Window;
    if (ownX11Window) {
        int screenNumber = 0;
        xcb_connection_t* connection = xcb_connect(nullptr, &screenNumber);
        if (xcb_connection_has_error(connection) != 0) {
            xcb_disconnect(connection);
            // Nothing has been written by then.
            std::fprintf(stderr, "%s\n", NoDisplayNotice(display).c_str());
            return 1;
        }
        // Scaled as the toolkit scales its windows, so that both agree on every size.
        x11Screen = std::make_unique<TX11WindowScreen>(loop, connection, screenNumber, display);
        x11Window = std::make_unique<TX11MonitorWindow>(loop, toolkit, connection,
                                                        x11Screen->DevicePixelRatio());
        x11Screen->SetWindow(x11Window.get());
    }
    // Without a window of its own, the monitor is the toolkit's window from the start.
    IToolkit* startToolkit = nullptr;
    if (x11Window == nullptr && !layerSurface) {
        startToolkit = toolkit.Get();
        if (startToolkit == nullptr) {
            return 1;
        }
    }
    // The lock is taken once the window system is open: a start that cannot show a window
    // leaves no trace.
    if (instance.policy.TakeLock() == TInstancePolicy::Start::Running) {
        if (const auto later = instance.policy.HandOver(settingsPath); !later.run) {
            if (!later.said.empty()) {
                std::fprintf(stderr, "%s\n", later.said.c_str());
            }
            return later.status;
        }
    }
    if (startToolkit != nullptr) {
        if (const auto notice = PlatformLossNotice(startToolkit->PlatformName());
            !notice.empty() && !layerSurface) {
            std::fprintf(stderr, "%s\n", notice.c_str());
        }
    } else {
        // The toolkit follows the locale's changes once it is loaded.
        SetDisplayDecimalPoint(SystemDecimalPoint());
    }

    SteadyClock clock;
    NetlinkInterfaceTable interfaces;
    LinuxTray tray(loop);
    // Caught from before the first window shows: a signal that arrives while the windows are
    // made waits in the handler's pipe and closes the program, with saving, once it runs.
    IMonitorWindow* closing = nullptr;
    TTerminationWatch termination(loop, [&closing](int /*signalNumber*/) {
        if (closing != nullptr) {
            closing->Close();
        }
    });
    TProgram program;
    IScreen* screen = nullptr;
    INativeWindows* windows = nullptr;
    std::unique_ptr<INativeWindows> toolkitWindows;
    std::unique_ptr<TX11LinkedWindows> linkedWindows;
    auto firstFrame = std::make_shared<std::function<void()>>();
    const auto firstFrameShown = [firstFrame] {
        if (*firstFrame) {
            (*firstFrame)();
        }
    };
    if (x11Window != nullptr) {
        x11Window->SetFirstFrameHandler(firstFrameShown);
        // Linked windows too are handled on the monitor's connection.
        screen = x11Screen.get();
        windows = x11Window.get();
        program.Window = std::move(x11Window);
    }
#ifdef BRENNIX_WAYLAND_OVERLAY
    else if (overlay != nullptr) {
        // Placed on the compositor's output; linked windows are XWayland's.
        if (!display.empty()) {
            linkedWindows = TX11LinkedWindows::Open(loop);
        }
        auto surface = std::make_unique<TWaylandMonitorWindow>(loop, toolkit, std::move(overlay),
                                                               linkedWindows.get());
        surface->SetFirstFrameHandler(firstFrameShown);
        screen = surface.get();
        windows = surface.get();
        program.Window = std::move(surface);
    }
#endif
    else {
        toolkitWindows = startToolkit->MakeNativeWindows();
        screen = &startToolkit->Screen();
        windows = toolkitWindows.get();
        program.Window = startToolkit->MakeMonitorWindow(firstFrameShown);
    }
    // What the first frame does not need waits until it is on the screen.
    *firstFrame = StartProgramAroundFirstFrame(TPlatform{.clock = clock,
                                                         .screen = *screen,
                                                         .settingsPath = settingsPath,
                                                         .interfaces = &interfaces,
                                                         .tray = &tray,
                                                         .windows = windows,
                                                         .keepHistory = true},
                                               program, loop, [] {});

    TForm1* form1 = program.Form1.get();
    IMonitorWindow* window = program.Window.get();
    // The toolkit ends the program with exit(1) when its connection to the X server breaks
    // (a crashed server, or one that died at logout before the session's SIGTERM came): no
    // close event. The totals are then saved from exit() itself.
    const TExitHook saveOnExit([form1] { form1->SaveTotalsAtExit(); });
    instance.policy.Listen([&program, form1] {
        FinishStart(program);
        form1->ShowOptions();
    });
    closing = window;
    // The desktop session's end, as the toolkit's session manager tells it, once the toolkit
    // is loaded; without it, the session ends the program with a signal or by closing its
    // display, both of which save.
    if (startToolkit != nullptr) {
        startToolkit->FollowSessionEnd(*form1, *window);
    }
    toolkit.SetOnLoad(
        [form1, window](IToolkit& loaded) { loaded.FollowSessionEnd(*form1, *window); });
    const int status = toolkit.Run();
    // Not answered from here on: a start meanwhile waits for the lock instead.
    instance.policy.StopListening();
    return status;
}

} // namespace brennix
