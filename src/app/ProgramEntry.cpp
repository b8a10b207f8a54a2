#include "app/ProgramEntry.h"

#include "app/CommandLine.h"
#include "app/DisplayLocale.h"
#include "app/HistoryKeeper.h"
#include "app/PlatformCheck.h"
#include "app/QtMonitorWindow.h"
#include "app/SingleInstance.h"
#include "app/TerminationNotifier.h"
#include "app/WaylandMonitorWindow.h"
#include "app/X11MonitorWindow.h"
#include "monitor/TForm1.h"
#include "options/qt/TFormOptions.h"
#include "platform/ExitHook.h"
#include "platform/FileStore.h"
#include "platform/linux/GlibEventLoop.h"
#include "platform/linux/NetlinkInterfaceTable.h"
#include "platform/qt/QtScreen.h"
#include "platform/tray/LinuxTray.h"
#include "platform/x11/X11NativeWindows.h"

#include <QApplication>
#include <QIcon>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace brennix {

TProgram::TProgram() = default;

TProgram::~TProgram() {
    // The options window refers to the monitor; the monitor lets go of its window as it goes.
    FormOptions.reset();
    Form1.reset();
    Window.reset();
    X11Window.reset();
#ifdef BRENNIX_WAYLAND_OVERLAY
    Overlay.reset();
#endif
}

IMonitorWindow& TProgram::MonitorWindow() const {
#ifdef BRENNIX_WAYLAND_OVERLAY
    if (Overlay != nullptr) {
        return *Overlay;
    }
#endif
    if (X11Window != nullptr) {
        return *X11Window;
    }
    return *Window;
}

namespace {

// The whole desktop of the toolkit's window system, which its windows are placed on.
brennix::MonitorArea Desktop() {
    const QRect all = QGuiApplication::primaryScreen()->virtualGeometry();
    return {all.x(), all.y(), all.width(), all.height()};
}

TFormOptions* MakeOptions(TProgram& program) {
    TForm1& form1 = *program.Form1;
    program.FormOptions = std::make_unique<TFormOptions>(form1);
    TFormOptions* options = program.FormOptions.get();
    if (form1.KeepsHistory()) {
#ifdef BRENNIX_WAYLAND_OVERLAY
        if (TWaylandMonitorWindow* overlay = program.Overlay.get()) {
            options->SetHistoryAction([overlay, options] { overlay->ShowHistoryAbove(options); });
        }
#endif
        if (TX11MonitorWindow* x11 = program.X11Window.get()) {
            options->SetHistoryAction([x11, options] { x11->ShowHistoryAbove(options); });
        }
        if (TQtMonitorWindow* window = program.Window.get()) {
            options->SetHistoryAction([window, options] { window->ShowHistoryAbove(options); });
        }
    }
    // Where the monitor, always on top on Wayland, would cover it, the window opens beside it.
    options->SetFirstPlacement(
        [&form1, knownWidth = 0, knownHeight = 0](int width, int height) mutable {
            // XWayland under KWin may tell a frame of 1 x 1 for a moment: the size known before.
            if (width > 1 && height > 1) {
                knownWidth = width;
                knownHeight = height;
            } else if (knownWidth > 0) {
                width = knownWidth;
                height = knownHeight;
            }
            const brennix::WindowBounds monitor = form1.OuterBounds();
            const auto monitors = form1.Screen().Monitors();
            const brennix::MonitorArea screen = brennix::MonitorHolding(monitor, monitors);
            const brennix::WindowBounds wanted =
                form1.showoptions ? brennix::OptionsPlaceOnFirstRun(width, height, monitor,
                                                                    form1.Screen().PrimarySize())
                                  : brennix::CentredOn({0, 0, width, height}, Desktop());
            return brennix::PlaceClearOf(wanted, monitor, screen);
        });
    return options;
}

} // namespace

void StartMonitor(TPlatform platform, TProgram& program) {
    if (!platform.openHistory) {
        platform.openHistory = [](const std::string& settingsPath,
                                  const brennix::history::IRecorderClocks* clocks) {
            return OpenLinuxHistory(settingsPath, clocks);
        };
    }
#ifdef BRENNIX_WAYLAND_OVERLAY
    if (program.Overlay != nullptr) {
        program.Overlay->SetOptionsMaker([&program] { return MakeOptions(program); });
        program.Form1 = std::make_unique<TForm1>(std::move(platform), *program.Overlay);
        return;
    }
#endif
    if (program.X11Window != nullptr) {
        program.X11Window->SetOptionsMaker([&program] { return MakeOptions(program); });
        program.Form1 = std::make_unique<TForm1>(std::move(platform), *program.X11Window);
        return;
    }
    program.Window = std::make_unique<TQtMonitorWindow>();
    program.Window->SetOptionsMaker([&program] { return MakeOptions(program); });
    program.Form1 = std::make_unique<TForm1>(std::move(platform), *program.Window);
}

void FinishStart(TProgram& program) {
    TForm1& form1 = *program.Form1;
    if (form1.SamplingStarted()) {
        return;
    }
    form1.StartSampling();
    if (form1.showoptions) {
        form1.ShowOptions();
    }
}

void StartProgram(TPlatform platform, TProgram& program) {
    StartMonitor(std::move(platform), program);
    FinishStart(program);
}

void StartProgramAroundFirstFrame(TPlatform platform, TProgram& program,
                                  std::function<void()> beforeFinish) {
    StartMonitor(std::move(platform), program);
    // Both ways in may come; the first one finishes the start.
    auto done = std::make_shared<bool>(false);
    auto finish = [&program, done, beforeFinish = std::move(beforeFinish)] {
        if (!*done) {
            *done = true;
            beforeFinish();
            FinishStart(program);
        }
    };
#ifdef BRENNIX_WAYLAND_OVERLAY
    if (TWaylandMonitorWindow* overlay = program.Overlay.get()) {
        // Handed to the compositor: the rest follows from the event loop.
        overlay->SetFirstFrameHandler(
            [overlay, finish] { QTimer::singleShot(0, overlay, finish); });
        QTimer::singleShot(kFirstFrameWaitMs, overlay, finish);
        return;
    }
#endif
    if (TX11MonitorWindow* x11 = program.X11Window.get()) {
        // Sent to the X server: the rest follows from the event loop.
        x11->SetFirstFrameHandler([finish] { QTimer::singleShot(0, qApp, finish); });
        QTimer::singleShot(kFirstFrameWaitMs, qApp, finish);
        return;
    }
    TQtMonitorWindow* window = program.Window.get();
    // Queued: the frame reaches the screen when the paint returns, before the rest is built.
    QObject::connect(window, &TQtMonitorWindow::firstFramePainted, window, finish,
                     Qt::QueuedConnection);
    QTimer::singleShot(kFirstFrameWaitMs, window, finish);
}

namespace {

// Qt ends the process when no platform can be opened (a DISPLAY whose server is gone); that
// is said in the program's own line and ends with status 1 rather than an abort. Nothing has
// been written by then.
QtMessageHandler g_qtMessages = nullptr;

void EndWithoutPlatform(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg && text.contains(QLatin1String("platform plugin"))) {
        std::fprintf(stderr, "%s\n",
                     NoDisplayNotice(qEnvironmentVariable("DISPLAY").toStdString()).c_str());
        std::_Exit(1);
    }
    if (g_qtMessages != nullptr) {
        g_qtMessages(type, context, text);
    }
}

} // namespace

int RunProgram(int argc, char** argv) {
    std::string settingsPath;
    if (int status = 0; !ReadStartCommand(argc, argv, settingsPath, status)) {
        return status;
    }
    // The program's loop, which Qt's dispatcher runs: the tray's bus and X connection and the
    // single-instance socket wait in it.
    brennix::GlibEventLoop loop;
    SingleInstance instance(loop, settingsPath, std::getenv("XDG_RUNTIME_DIR"));
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
                                   ? qgetenv("WAYLAND_SOCKET")
                                   : qgetenv("WAYLAND_DISPLAY");
    if (!WindowSystemNamed({qgetenv("QT_QPA_PLATFORM").toStdString(), display.toStdString(),
                            wayland.toStdString()})) {
        // A monitor that runs with this settings file shows its options window on its own
        // display; anything else needs one.
        if (instance.policy.AskRunningOnce(brennix::TInstancePolicy::kOnceWait)) {
            return 0;
        }
        std::fprintf(stderr, "%s\n", NoDisplayNotice(display.toStdString()).c_str());
        return 1;
    }
    // The monitor as a layer surface where the compositor offers one; otherwise the overlay
    // hints need X11, and on a Wayland desktop the program runs on XWayland. Qt keeps X11 for
    // the options window, the history window and the tray where it can.
    const bool waylandSession = !wayland.isEmpty();
    const bool tryLayerSurface =
        TryLayerSurface(qgetenv("BRENNIX_WAYLAND").toStdString(), waylandSession);
    std::string noLayerSurface;
#ifdef BRENNIX_WAYLAND_OVERLAY
    std::unique_ptr<brennix::wayland::TWaylandOverlay> overlay;
    if (tryLayerSurface) {
        overlay = brennix::wayland::TWaylandOverlay::Connect(noLayerSurface);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    // The monitor on an X connection of its own, beside Qt's, whose events the program's
    // loop serves; BRENNIX_X11_WINDOW=qt keeps it a Qt window.
    const bool ownX11Window = !layerSurface && !display.isEmpty() &&
                              qgetenv("QT_QPA_PLATFORM") == "xcb" &&
                              qgetenv("BRENNIX_X11_WINDOW") != "qt";
    // Qt's dispatcher runs GLib's main context, the program's one loop, unless told not to:
    // it is not told so here; programs started from here get the user's setting back.
    const QByteArray noGlib = qgetenv("QT_NO_GLIB");
    qunsetenv("QT_NO_GLIB");
    g_qtMessages = qInstallMessageHandler(EndWithoutPlatform);
    QApplication app(argc, argv);
    qInstallMessageHandler(g_qtMessages);
    if (!noGlib.isNull()) {
        qputenv("QT_NO_GLIB", noGlib);
    }
    // The lock is taken once the window system is open: a start that cannot show a window
    // leaves no trace.
    if (instance.policy.TakeLock() == brennix::TInstancePolicy::Start::Running) {
        if (const auto later = instance.policy.HandOver(settingsPath); !later.run) {
            if (!later.said.empty()) {
                std::fprintf(stderr, "%s\n", later.said.c_str());
            }
            return later.status;
        }
    }
    QApplication::setApplicationName(QStringLiteral("brennix"));
    QApplication::setQuitOnLastWindowClosed(false);
    // The installed menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("brennix"));
    if (const auto notice = PlatformLossNotice(QGuiApplication::platformName().toStdString());
        !notice.empty() && !layerSurface) {
        std::fprintf(stderr, "%s\n", notice.c_str());
    }
    const auto decimalPoint = brennix::FollowLocaleDecimalPoint(app);

    brennix::SteadyClock clock;
    brennix::QtScreen qtScreen;
    brennix::NetlinkInterfaceTable interfaces;
    brennix::LinuxTray tray(loop);
    std::unique_ptr<TX11MonitorWindow> x11Window;
    if (ownX11Window) {
        x11Window = TX11MonitorWindow::Open(loop, qApp->devicePixelRatio());
    }
    const auto x11Windows = x11Window != nullptr ? nullptr : brennix::MakeX11NativeWindows();
    // Caught from before the first window shows: a signal that arrives while the windows are
    // made waits in the handler's pipe and closes the program, with saving, once it runs.
    TerminationNotifier termination;
    TProgram program;
    brennix::IScreen* screen = &qtScreen;
    brennix::INativeWindows* windows = x11Windows.get();
    if (x11Window != nullptr) {
        // Linked windows too are handled on the monitor's connection.
        windows = x11Window.get();
        program.X11Window = std::move(x11Window);
    }
#ifdef BRENNIX_WAYLAND_OVERLAY
    if (overlay != nullptr) {
        // Placed on the compositor's output; linked windows are the toolkit's (XWayland) ones.
        program.Overlay =
            std::make_unique<TWaylandMonitorWindow>(loop, std::move(overlay), windows);
        screen = program.Overlay.get();
        windows = program.Overlay.get();
    }
#endif
    // What the first frame does not need waits until it is on the screen.
    StartProgramAroundFirstFrame(TPlatform{.clock = clock,
                                           .screen = *screen,
                                           .settingsPath = settingsPath,
                                           .interfaces = &interfaces,
                                           .tray = &tray,
                                           .windows = windows,
                                           .keepHistory = true},
                                 program, [] {
                                     // The installed menu entry's icon; a portable copy finds none
                                     // and keeps Qt's. Set before the options window exists:
                                     // windows made later are made with it, while each existing one
                                     // is given it anew.
                                     QApplication::setWindowIcon(
                                         QIcon::fromTheme(QStringLiteral("brennix")));
                                 });

    TForm1* form1 = program.Form1.get();
    IMonitorWindow* window = &program.MonitorWindow();
    QObject* windowObject = dynamic_cast<QObject*>(window);
    if (windowObject == nullptr) {
        windowObject = &app;
    }
    // Qt ends the program with exit(1) when its connection to the X server breaks (a crashed
    // server, or one that died at logout before the session's SIGTERM came): no close event,
    // no aboutToQuit. The totals are then saved from exit() itself.
    const brennix::TExitHook saveOnExit([form1] { form1->SaveTotalsAtExit(); });
    instance.policy.Listen([&program, form1] {
        FinishStart(program);
        form1->ShowOptions();
    });
    QObject::connect(&termination, &TerminationNotifier::terminationRequested, windowObject,
                     [window](int) { window->Close(); });
    // The desktop session is ending: save and close now, exactly like a normal exit. Should
    // the application be told to quit without asking first, the close still runs.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, windowObject,
                     [form1](QSessionManager&) { form1->WMQueryEndSession(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, windowObject, [form1, window] {
        if (window->IsVisible()) {
            form1->WMEndSession();
        }
    });
    const int status = QApplication::exec();
    // Not answered from here on: a start meanwhile waits for the lock instead.
    instance.policy.StopListening();
    return status;
}

} // namespace brennix
