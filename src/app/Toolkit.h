#pragma once

#include "monitor/MonitorWindow.h"
#include "platform/EventLoop.h"
#include "platform/NativeWindows.h"
#include "platform/Screen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace brennix {

class TForm1;

// The toolkit's windows that the monitor opens only when asked: its context menu, the
// options window (with its colour and font dialogs) and the traffic history window.
class IDialogs {
public:
    virtual ~IDialogs() = default;
    virtual void MenuChanged(const std::vector<TrayMenuEntry>& entries) = 0;
    virtual void PopupMenu(ScreenPoint at, bool wait) = 0;
    // The menu's size as it would open now, in logical pixels.
    virtual ScreenSize MenuSize() = 0;
    virtual bool MenuOpen() const = 0;
    virtual IOptionsWindow* Options(bool make) = 0;
    virtual void ShowOptions() = 0;
    // Above the options window when it is shown, else a window of its own.
    virtual void ShowHistory(bool aboveOptions) = 0;
    // The pointer where the toolkit's window system tells it.
    virtual ScreenPoint CursorPosition() const = 0;
};

// What the toolkit's part of the program offers, once loaded. Its event dispatcher serves the
// program's own event loop, so everything that waited there goes on while its windows show.
class IToolkit {
public:
    virtual ~IToolkit() = default;
    // The toolkit's name for the window system it opened ("xcb", "wayland", "offscreen"...).
    virtual std::string PlatformName() const = 0;
    virtual IScreen& Screen() = 0;
    // `toolkitWindowMade`: called whenever the toolkit made a top-level window (the X11
    // monitor joins its window group then).
    virtual std::unique_ptr<IDialogs> MakeDialogs(TForm1& monitor,
                                                  std::function<void()> toolkitWindowMade) = 0;
    // The toolkit's group leader on X11 (the window its dialogs belong to), 0 while none.
    virtual std::uint32_t X11GroupLeader() = 0;
    // The monitor as a window of the toolkit, where the program has none of its own;
    // `firstFrame` is called once its first picture is painted.
    virtual std::unique_ptr<IMonitorWindow> MakeMonitorWindow(std::function<void()> firstFrame) = 0;
    // The native window state over the toolkit's X connection; null off X11.
    virtual std::unique_ptr<INativeWindows> MakeNativeWindows() = 0;
    // The desktop session's end, which the toolkit's session manager tells it.
    virtual void FollowSessionEnd(TForm1& monitor, IMonitorWindow& window) = 0;
    // Lets it deliver what is queued (a menu's choice, its closing).
    virtual void ProcessEvents() = 0;
    // Runs the toolkit's loop, which serves the program's, until Quit.
    virtual int Run() = 0;
    virtual void Quit() = 0;
};

// The toolkit part's one entry: opens the toolkit on the window system the environment
// names, its dispatcher joining `loop`; null with the reason in `whyNot` when it cannot be
// opened. Named for what it takes: a library of another build, whose entry takes less, is
// not called.
using ToolkitOpener = IToolkit* (*)(int* argc, char** argv, IJoinableLoop* loop,
                                    std::string* whyNot);
inline constexpr const char* kToolkitOpenerName = "brennix_join_toolkit";

} // namespace brennix
