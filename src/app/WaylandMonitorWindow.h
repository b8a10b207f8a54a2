#pragma once

#ifdef BRENNIX_WAYLAND_OVERLAY

#include "app/DialogsOnDemand.h"
#include "app/MonitorTimers.h"
#include "graph/freetype/FreeTypeGlyphRasteriser.h"
#include "monitor/MonitorWindow.h"
#include "platform/EventLoop.h"
#include "platform/NativeWindows.h"
#include "platform/Screen.h"
#include "platform/wayland/WaylandOverlay.h"
#include "window/LayerPlacement.h"
#include "window/PointerDrag.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brennix {

// The monitor's window as a layer surface of the Wayland compositor, on a connection of its
// own, served by the program's event loop; the options window, the history window and the
// menu are the toolkit's, loaded when first needed.
// It is also the native window state of the monitor (the style words become layer, input
// region and pixels) and the screen the monitor is placed on (the compositor's output).
class TWaylandMonitorWindow : public IMonitorWindow,
                              public brennix::INativeWindows,
                              public brennix::IScreen,
                              private brennix::wayland::IOverlayEvents {
public:
    // `others`: the native windows of the toolkit's window system, for linked windows; may be
    // null.
    // `toolkit`: loaded when the menu, options or history window is first needed.
    TWaylandMonitorWindow(brennix::IEventLoop& loop, TToolkitOnDemand& toolkit,
                          std::unique_ptr<brennix::wayland::TWaylandOverlay> overlay,
                          brennix::INativeWindows* others);
    ~TWaylandMonitorWindow() override;
    TWaylandMonitorWindow(const TWaylandMonitorWindow&) = delete;
    TWaylandMonitorWindow& operator=(const TWaylandMonitorWindow&) = delete;

    // Called once, when the first complete picture has been handed to the compositor.
    void SetFirstFrameHandler(std::function<void()> handler) { firstFrame_ = std::move(handler); }

    // IMonitorWindow
    void Attach(TForm1* monitor) override;
    brennix::IGlyphRasteriser& Glyphs() override { return glyphs_; }
    brennix::WindowHandle NativeHandle() override { return kHandle; }
    void SetTitle(std::string_view /*title*/) override {}
    void Invalidate() override;
    void PaintNow() override { Paint(); }
    brennix::WindowBounds OuterBounds() const override { return bounds_; }
    void SetOuterBounds(const brennix::WindowBounds& bounds) override;
    void MoveTo(int left, int top) override;
    void SetMaximumSize(int width, int height) override;
    bool HasFrame() const override { return false; }
    void SetFramelessBeforeShow(bool /*frameless*/) override {}
    bool IsVisible() const override { return visible_; }
    void Show(bool activate) override;
    void Hide() override;
    void Raise() override {}
    void Activate() override {}
    void Close() override;
    void Quit() override;
    void StartTimer(brennix::TimerId id, int ms) override { timers_.Start(id, ms); }
    void StopTimer(brennix::TimerId id) override { timers_.Stop(id); }
    void MenuChanged(const std::vector<brennix::TrayMenuEntry>& entries) override {
        dialogs_.MenuChanged(entries);
    }
    // Beside the surface: the layer surface lies above the toolkit's menus.
    void PopupMenu(brennix::ScreenPoint at, bool wait) override;
    bool MenuOpen() const override { return dialogs_.MenuOpen(); }
    brennix::ScreenPoint CursorPosition() const override;
    void ProcessPendingEvents() override;
    IOptionsWindow* Options(bool make) override { return dialogs_.Options(make); }
    void ShowOptions() override { dialogs_.ShowOptions(); }
    void ShowHistory() override { dialogs_.ShowHistory(false); }
    void DestroyDialogs() override { dialogs_.Destroy(); }

    // INativeWindows: the monitor's own handle is the layer surface; others go to the
    // toolkit's window system.
    void SetStyle(brennix::WindowHandle window, std::uint32_t style) override;
    void SetExStyle(brennix::WindowHandle window, std::uint32_t exStyle) override;
    std::uint32_t ExStyle(brennix::WindowHandle window) override;
    void SetLayeredAttributes(brennix::WindowHandle window,
                              const brennix::LayeredAttributes& layered) override;
    void SetTopmost(brennix::WindowHandle window, bool topmost) override;
    // A layer surface has no taskbar entry and is in no Alt+Tab list.
    void SetTaskbarButton(brennix::WindowHandle window, bool shown) override;
    void PictureShown(brennix::WindowHandle window, const brennix::PixelRows& picture) override;
    brennix::WindowHandle FindTopLevelWindow(std::string_view title) override;

    // IScreen: the compositor's outputs in the desktop's layout, the first announced first.
    brennix::ScreenSize PrimarySize() const override;
    brennix::ScreenSize PrimaryPixelSize() const override;
    std::vector<brennix::MonitorArea> Monitors() const override;

    // A handle no X11 window has.
    static constexpr brennix::WindowHandle kHandle = ~brennix::WindowHandle{0};

private:
    // IOverlayEvents
    void OverlayConfigured(int width, int height) override;
    void OverlayClosed() override;
    void PreferredScaleChanged() override;
    void PointerMoved(double x, double y) override;
    void PointerDelta(double dx, double dy) override;
    void PointerButton(std::uint32_t button, bool pressed, double x, double y) override;
    void PointerLeft() override;
    void KeyboardFocus(bool focused) override;
    void Key(std::uint32_t keysym, bool pressed, unsigned modifiers) override;
    void OutputsChanged(std::uint32_t id, std::optional<brennix::MonitorArea> before) override;

    // The output the surface goes on, and its area (an area of 1024 x 768 at the origin while
    // the compositor has told no output).
    brennix::wayland::OutputArea SurfaceOutput() const;
    // Chooses the output that holds the bounds; during a drag the one under the pointer.
    void ChooseOutput(bool underPointer);
    // Puts the shown surface on the chosen output, made anew there when it lies elsewhere.
    void ShowOnOutput();
    // The scale the surface is drawn at: the compositor's preferred one where it tells one,
    // else its output's.
    double DrawScale() const;
    // The monitor draws at the bounds' size in the surface's device pixels.
    void DrawAtOutputScale();
    brennix::LayerPlacement Placement() const;
    void StyleChanged();
    void Paint();
    void ConnectionReady(unsigned events);
    void ReadEvents();
    // What was asked of the compositor goes out once the loop is back, whoever asked it.
    void FlushSoon();
    // Sends what is queued; what the socket does not take goes once it is writable.
    void Flush();
    void ConnectionBroke();

    brennix::IEventLoop& loop_;
    std::unique_ptr<brennix::wayland::TWaylandOverlay> overlay_;
    brennix::INativeWindows* others_;
    brennix::IEventLoop::Id watch_ = 0;
    unsigned watched_ = brennix::IEventLoop::Readable;
    brennix::IEventLoop::Id flushPost_ = 0;
    brennix::IEventLoop::Id paintPost_ = 0;
    brennix::IEventLoop::Id reopenPost_ = 0;
    brennix::IEventLoop::Id firstReadPost_ = 0;
    TMonitorTimers timers_;
    bool broken_ = false;
    TForm1* monitor_ = nullptr;
    brennix::TFreeTypeGlyphRasteriser glyphs_;
    // Asked for the pointer from const calls too.
    mutable TDialogsOnDemand dialogs_;
    std::function<void()> firstFrame_;

    brennix::WindowBounds bounds_; // in the desktop's layout
    std::uint32_t output_ = 0;     // the output chosen for the surface
    double scale_ = 1;             // device pixels to a logical one of the monitor's picture
    int maxWidth_ = 1 << 14;
    int maxHeight_ = 1 << 14;
    bool visible_ = false;
    bool closing_ = false;
    bool paintWaiting_ = false; // no buffer was free: painted once the compositor frees one
    brennix::OverlayStyle style_;

    bool pointerInside_ = false;
    int pointerX_ = 0;
    int pointerY_ = 0;
    bool leftHeld_ = false;
    brennix::TPointerDrag drag_;
    std::optional<std::chrono::steady_clock::time_point> lastLeftPress_;
    int lastPressX_ = 0;
    int lastPressY_ = 0;
};

} // namespace brennix
#endif
