#pragma once

#include "monitor/TPlatform.h"

#include <QPoint>
#include <QSize>

#include <functional>
#include <memory>

namespace brennix {

class TForm1;
class TFormOptions;
class TQtMonitorWindow;
class TWaylandMonitorWindow;
class TX11MonitorWindow;
class IMonitorWindow;

// A running program: the monitor's window, the monitor, and the options window once it is
// first needed.
struct TProgram {
    std::unique_ptr<TQtMonitorWindow> Window;
#ifdef BRENNIX_WAYLAND_OVERLAY
    // The monitor's window as a Wayland layer surface; when set before StartMonitor, it is
    // the monitor's window and Window stays empty.
    std::unique_ptr<TWaylandMonitorWindow> Overlay;
#endif
    // The monitor's window on an X connection of its own; when set before StartMonitor, it is
    // the monitor's window and Window stays empty.
    std::unique_ptr<TX11MonitorWindow> X11Window;
    // The monitor's window, whichever it is.
    IMonitorWindow& MonitorWindow() const;
    // Made and ended where the window classes are complete.
    TProgram();
    std::unique_ptr<TForm1> Form1;
    std::unique_ptr<TFormOptions> FormOptions;
    ~TProgram();
};

// Creates the monitor with its window, then starts sampling, and on a first run shows the
// options window towards the lower right corner of the screen.
void StartProgram(TPlatform platform, TProgram& program);

// The same two steps as StartProgram, one at a time. StartMonitor creates the monitor with
// its window and first picture; FinishStart opens the traffic history, starts sampling and
// shows the options window on a first run. FinishStart does nothing the second time.
void StartMonitor(TPlatform platform, TProgram& program);
void FinishStart(TProgram& program);

// Longest wait for the monitor's first painted frame before the start is finished anyway:
// a window placed off every screen is never painted.
inline constexpr int kFirstFrameWaitMs = 500;

// StartProgram for a person waiting for the window: the monitor window now, and the rest once
// its first frame has been painted (or after kFirstFrameWaitMs), from the event loop.
// `beforeFinish` runs once, right before FinishStart.
void StartProgramAroundFirstFrame(TPlatform platform, TProgram& program,
                                  std::function<void()> beforeFinish);

// Runs the whole program: the two windows, the message loop, and every way to end it
// (window close, Alt/Ctrl+X, SIGTERM/SIGINT/SIGHUP, end of the desktop session).
int RunProgram(int argc, char** argv);

} // namespace brennix
