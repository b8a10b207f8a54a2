#pragma once

#include "graph/GlyphCache.h"
#include "options/OptionsWindow.h"
#include "platform/NativeWindows.h"
#include "platform/Tray.h"
#include "settings/Placement.h"

#include <string_view>
#include <vector>

namespace brennix {

class TForm1;

// The monitor's timers, each known to the window system by its id.
enum class TimerId { Sampling, Clicks, MouseOver, Blink };

struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// What the monitor needs of its window. A shell implements it with its toolkit and sends the
// window's events to the monitor; the monitor decides, the window only carries it out.
class IMonitorWindow {
public:
    virtual ~IMonitorWindow() = default;
    // Events go to `monitor` from now on; called by the monitor as it is made, and with null
    // as it goes.
    virtual void Attach(TForm1* monitor) = 0;
    // The toolkit's text engine, which draws the graph's labels.
    virtual brennix::IGlyphRasteriser& Glyphs() = 0;
    // The window as the native window state knows it.
    virtual brennix::WindowHandle NativeHandle() = 0;
    virtual void SetTitle(std::string_view title) = 0;

    // The monitor's picture changed: paint it soon, or at once (a blink step).
    virtual void Invalidate() = 0;
    virtual void PaintNow() = 0;

    // Outer bounds in logical pixels, the frame included.
    virtual brennix::WindowBounds OuterBounds() const = 0;
    virtual void SetOuterBounds(const brennix::WindowBounds& bounds) = 0;
    virtual void MoveTo(int left, int top) = 0;
    virtual void SetMaximumSize(int width, int height) = 0;
    // Without native window state: whether the toolkit gives the window a frame, and the
    // frame chosen before the window is first shown (later calls change nothing).
    virtual bool HasFrame() const = 0;
    virtual void SetFramelessBeforeShow(bool frameless) = 0;

    virtual bool IsVisible() const = 0;
    // `activate`: take the keyboard; otherwise it stays with the window that has it.
    virtual void Show(bool activate) = 0;
    virtual void Hide() = 0;
    virtual void Raise() = 0;
    virtual void Activate() = 0;
    // Asks the window to close: its close event ends in TForm1::FormClose.
    virtual void Close() = 0;
    // Ends the program's event loop.
    virtual void Quit() = 0;

    // Each started timer calls TForm1::TimerFired with its id every `ms` until stopped;
    // starting a running one starts it anew.
    virtual void StartTimer(brennix::TimerId id, int ms) = 0;
    virtual void StopTimer(brennix::TimerId id) = 0;

    // The context menu's entries, in MenuItems() order, whenever one of them changes.
    virtual void MenuChanged(const std::vector<brennix::TrayMenuEntry>& entries) = 0;
    // Opens the context menu at a screen point; with `wait`, returns once it is closed. A
    // choice calls TForm1::MenuChosen.
    virtual void PopupMenu(brennix::ScreenPoint at, bool wait) = 0;
    // A menu of the program is open.
    virtual bool MenuOpen() const = 0;
    virtual brennix::ScreenPoint CursorPosition() const = 0;
    // Lets the window system deliver what is queued (a menu's choice, its closing).
    virtual void ProcessPendingEvents() = 0;

    // The options window; with `make`, made now when it does not exist yet. Null without.
    virtual IOptionsWindow* Options(bool make) = 0;
    // Makes the options window where needed, shows it and gives it the keyboard.
    virtual void ShowOptions() = 0;
    // The traffic history window, where the monitor keeps a history.
    virtual void ShowHistory() = 0;
    // Ends the windows made on demand, which refer to the monitor, before the monitor goes.
    virtual void DestroyDialogs() {}
};

} // namespace brennix
