#pragma once

#include "monitor/TPlatform.h"
#include "platform/EventLoop.h"

#include <functional>
#include <memory>

namespace brennix {

class TForm1;
class IMonitorWindow;

// A running program: the monitor's window (whichever it is: the program's own X11 window or
// Wayland layer surface, or the toolkit's widget), and the monitor on it.
struct TProgram {
    TProgram();
    TProgram(TProgram&&) noexcept;
    TProgram& operator=(TProgram&&) noexcept;
    // The windows made on demand first, then the monitor, which lets go of its window, then
    // the window.
    ~TProgram();
    std::unique_ptr<IMonitorWindow> Window;
    std::unique_ptr<TForm1> Form1;
};

// Creates the monitor on program.Window, then starts sampling, and on a first run shows the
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
// its first frame is on the screen (or after kFirstFrameWaitMs), from the event loop.
// `beforeFinish` runs once, right before FinishStart. Returns what the window calls when its
// first frame is shown.
std::function<void()> StartProgramAroundFirstFrame(TPlatform platform, TProgram& program,
                                                   IEventLoop& loop,
                                                   std::function<void()> beforeFinish);

// Runs the whole program: the two windows, the message loop, and every way to end it
// (window close, Alt/Ctrl+X, SIGTERM/SIGINT/SIGHUP, end of the desktop session).
int RunProgram(int argc, char** argv);

} // namespace brennix
