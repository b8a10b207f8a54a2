#pragma once

#include "app/DialogsOnDemand.h"
#include "app/MonitorTimers.h"
#include "graph/freetype/FreeTypeGlyphRasteriser.h"
#include "monitor/MonitorWindow.h"
#include "platform/EventLoop.h"
#include "platform/NativeWindows.h"
#include "window/FrameBounds.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

struct xkb_context;
struct xkb_keymap;
struct xkb_state;

namespace brennix {

// The monitor's window on an X connection of its own, beside Qt's: the picture goes to the X
// server as it is, the window's events come from the connection's descriptor in the program's
// event loop, and nothing of a frame waits for the X server's answer. The options window, the
// history window and the menu are the toolkit's, loaded when first needed. It is also the native
// window state of the monitor and of linked windows, on the same connection.
class TX11MonitorWindow final : public IMonitorWindow, public brennix::INativeWindows {
public:
    // Opens the connection to the display named by DISPLAY; null when none can be opened.
    // `scale`: device pixels per logical pixel (the bounds are logical, the picture in device
    // pixels).
    // `toolkit`: loaded when the menu, options or history window is first needed.
    static std::unique_ptr<TX11MonitorWindow> Open(brennix::IEventLoop& loop,
                                                   TToolkitOnDemand& toolkit, double scale);
    // On a connection the caller made; the window closes it as it goes.
    TX11MonitorWindow(brennix::IEventLoop& loop, TToolkitOnDemand& toolkit,
                      xcb_connection_t* connection, double scale);
    ~TX11MonitorWindow() override;
    TX11MonitorWindow(const TX11MonitorWindow&) = delete;
    TX11MonitorWindow& operator=(const TX11MonitorWindow&) = delete;

    // Called whenever the X server tells that its screens changed (RandR).
    void SetScreenChangeHandler(std::function<void()> handler) {
        screenChanged_ = std::move(handler);
    }
    // Called once, when the first complete picture has gone to the X server.
    void SetFirstFrameHandler(std::function<void()> handler) { firstFrame_ = std::move(handler); }
    // Sends what is queued for the X server and handles the events that have come.
    void Flush();

    // IMonitorWindow
    void Attach(TForm1* monitor) override;
    brennix::IGlyphRasteriser& Glyphs() override { return glyphs_; }
    brennix::WindowHandle NativeHandle() override { return window_; }
    void SetTitle(std::string_view title) override;
    void Invalidate() override;
    void PaintNow() override { Paint(); }
    brennix::WindowBounds OuterBounds() const override { return outer_; }
    void SetOuterBounds(const brennix::WindowBounds& bounds) override;
    void MoveTo(int left, int top) override;
    void SetMaximumSize(int width, int height) override;
    bool HasFrame() const override { return !frameless_; }
    void SetFramelessBeforeShow(bool frameless) override;
    bool IsVisible() const override { return visible_; }
    void Show(bool activate) override;
    void Hide() override;
    void Raise() override;
    void Activate() override;
    void Close() override;
    void Quit() override;
    void StartTimer(brennix::TimerId id, int ms) override { timers_.Start(id, ms); }
    void StopTimer(brennix::TimerId id) override { timers_.Stop(id); }
    void MenuChanged(const std::vector<brennix::TrayMenuEntry>& entries) override {
        dialogs_.MenuChanged(entries);
    }
    void PopupMenu(brennix::ScreenPoint at, bool wait) override;
    bool MenuOpen() const override { return dialogs_.MenuOpen(); }
    brennix::ScreenPoint CursorPosition() const override;
    void ProcessPendingEvents() override;
    IOptionsWindow* Options(bool make) override { return dialogs_.Options(make); }
    void ShowOptions() override { dialogs_.ShowOptions(); }
    void ShowHistory() override { dialogs_.ShowHistory(false); }
    void DestroyDialogs() override;

    // INativeWindows, on this window's connection.
    void SetStyle(brennix::WindowHandle window, std::uint32_t style) override;
    void SetExStyle(brennix::WindowHandle window, std::uint32_t exStyle) override;
    std::uint32_t ExStyle(brennix::WindowHandle window) override;
    void SetLayeredAttributes(brennix::WindowHandle window,
                              const brennix::LayeredAttributes& layered) override;
    void SetTopmost(brennix::WindowHandle window, bool topmost) override;
    void SetTaskbarButton(brennix::WindowHandle window, bool shown) override;
    void PictureShown(brennix::WindowHandle window, const brennix::PixelRows& picture) override;
    brennix::WindowHandle FindTopLevelWindow(std::string_view title) override;

private:
    enum Atom {
        WmProtocols,
        WmDeleteWindow,
        NetWmPing,
        NetWmName,
        NetWmPid,
        Utf8String,
        NetWmUserTime,
        NetActiveWindow,
        NetFrameExtents,
        MotifHints,
        WmClientLeader,
        AtomCount
    };

    void Create();
    void ReadEvents();
    void HandleEvent(const xcb_generic_event_t* event);
    void HandleKey(const xcb_key_press_event_t* event, bool pressed);
    void HandleButton(const xcb_button_press_event_t* event);
    void Configured(int width, int height);
    void ReadFrame();
    void ReadOuterBounds();
    void Place(int left, int top, bool resize);
    void ApplyBoundsAwaitingFrame();
    void TellSize();
    void WriteSizeHints();
    void FlushSoon();
    void Paint();
    void PutRows(const std::uint32_t* pixels, int width, int height, int stridePixels);
    void LoadKeymap();
    void WriteWmHints();
    void JoinToolkitGroup();
    int DevicePixels(int logical) const;
    int LogicalPixels(int device) const;

    brennix::IEventLoop& loop_;
    xcb_connection_t* c_;
    double scale_;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_gcontext_t gc_ = 0;
    std::array<xcb_atom_t, AtomCount> atoms_{};
    std::unique_ptr<brennix::INativeWindows> native_;
    brennix::IEventLoop::Id watch_ = 0;
    brennix::IEventLoop::Id flushPost_ = 0;
    brennix::IEventLoop::Id paintPost_ = 0;
    TMonitorTimers timers_;
    bool pictureFormatFits_ = false;
    std::uint32_t maxRequestBytes_ = 0;

    TForm1* monitor_ = nullptr;
    brennix::TFreeTypeGlyphRasteriser glyphs_;
    TDialogsOnDemand dialogs_;
    std::function<void()> firstFrame_;
    std::function<void()> screenChanged_;
    // RandR's first event number; 0 without RandR.
    std::uint8_t randrEvent_ = 0;
    std::vector<std::uint32_t> inverted_;

    // In device pixels on the screen, as the X server last told them.
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    // Logical, frame included.
    brennix::WindowBounds outer_;
    int toldWidth_ = -1;
    int toldHeight_ = -1;
    int maxWidth_ = 1 << 14;
    int maxHeight_ = 1 << 14;
    bool positioned_ = false;
    bool frameless_ = false;
    bool mappedOnce_ = false;
    bool visible_ = false;
    bool closing_ = false;
    bool active_ = false;
    // The toolkit's group leader, once one of its windows exists.
    xcb_window_t groupLeader_ = XCB_WINDOW_NONE;
    std::optional<brennix::WindowBounds> boundsAwaitingFrame_;
    // Logical; the last frame the window manager told (_NET_FRAME_EXTENTS).
    std::optional<brennix::FrameExtents> knownFrame_;

    xcb_timestamp_t lastTime_ = XCB_CURRENT_TIME;
    xcb_timestamp_t lastLeftPress_ = 0;
    bool leftPressSeen_ = false;
    int lastPressX_ = 0;
    int lastPressY_ = 0;

    xkb_context* xkb_ = nullptr;
    xkb_keymap* keymap_ = nullptr;
    xkb_state* keyState_ = nullptr;
    std::int32_t keyboard_ = -1;
    std::uint8_t xkbEvent_ = 0;
};

} // namespace brennix
