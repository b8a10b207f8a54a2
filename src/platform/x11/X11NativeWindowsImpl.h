#pragma once

// The X11 native window layer's class, shared by the files that implement it, one per job:
// X11NativeWindows.cpp (its state and the windows it tracks), X11NativeWindowsFrame.cpp
// (frame fitting and stacking), X11NativeWindowsSwitcher.cpp (Alt+Tab, the taskbar, the
// window type, IceWM's option), X11NativeWindowsShape.cpp (input and bounding shapes,
// opacity) and X11QtConnection.cpp (on Qt's connection).

#include "graph/KeyedShape.h"
#include "platform/NativeWindows.h"
#include "window/StyleWords.h"
#include "window/WindowManagerHints.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>
#include <xcb/xcb.h>

namespace brennix {

class X11NativeWindows : public INativeWindows {
public:
    X11NativeWindows(xcb_connection_t* connection, std::function<bool(xcb_window_t)> shown);

    void SetStyle(WindowHandle window, std::uint32_t style) override;
    void SetExStyle(WindowHandle window, std::uint32_t exStyle) override;
    std::uint32_t ExStyle(WindowHandle window) override;
    void SetLayeredAttributes(WindowHandle window, const LayeredAttributes& layered) override;
    void SetTopmost(WindowHandle window, bool topmost) override;
    void SetTaskbarButton(WindowHandle window, bool shown) override;
    void PictureShown(WindowHandle window, const PixelRows& picture) override;
    WindowHandle FindTopLevelWindow(std::string_view title) override;

    std::size_t Tracked() const { return known_.size(); }

    std::optional<xcb_rectangle_t> FramedBounds(xcb_window_t window);

    bool HandleEvent(const xcb_generic_event_t* event);

private:
    enum Atom {
        MotifHints,
        WindowType,
        TypeUtility,
        TypeDialog,
        TypeNormal,
        State,
        StateSkipPager,
        StateSkipSwitcher,
        StateSkipTaskbar,
        StateAbove,
        Opacity,
        ClientList,
        NetName,
        Utf8String,
        WmState,
        FrameExtents,
        ClientListStacking,
        SupportingWmCheck,
        WindowRole,
        IceWmWindowOption,
        UserTime,
        UserTimeWindow,
        AtomCount
    };
    static constexpr const char* kAtomNames[AtomCount] = {"_MOTIF_WM_HINTS",
                                                          "_NET_WM_WINDOW_TYPE",
                                                          "_NET_WM_WINDOW_TYPE_UTILITY",
                                                          "_NET_WM_WINDOW_TYPE_DIALOG",
                                                          "_NET_WM_WINDOW_TYPE_NORMAL",
                                                          "_NET_WM_STATE",
                                                          "_NET_WM_STATE_SKIP_PAGER",
                                                          "_KDE_NET_WM_STATE_SKIP_SWITCHER",
                                                          "_NET_WM_STATE_SKIP_TASKBAR",
                                                          "_NET_WM_STATE_ABOVE",
                                                          "_NET_WM_WINDOW_OPACITY",
                                                          "_NET_CLIENT_LIST",
                                                          "_NET_WM_NAME",
                                                          "UTF8_STRING",
                                                          "WM_STATE",
                                                          "_NET_FRAME_EXTENTS",
                                                          "_NET_CLIENT_LIST_STACKING",
                                                          "_NET_SUPPORTING_WM_CHECK",
                                                          "WM_WINDOW_ROLE",
                                                          "_ICEWM_WINOPTHINT",
                                                          "_NET_WM_USER_TIME",
                                                          "_NET_WM_USER_TIME_WINDOW"};

    // Frees what xcb returns.
    template <typename T> struct Reply {
        T* p = nullptr;
        explicit Reply(T* reply) : p(reply) {}
        Reply(const Reply&) = delete;
        Reply& operator=(const Reply&) = delete;
        ~Reply() { std::free(p); }
        T* operator->() const { return p; }
        explicit operator bool() const { return p != nullptr; }
    };

    struct Known {
        std::uint32_t style = 0;
        std::uint32_t exStyle = 0;
        bool hasStyle = false;
        bool hasExStyle = false;
        LayeredAttributes layered;
        int topmost = -1; // -1: never set
        // The window's _NET_WM_STATE was last seen to hold "above" while topmost was asked
        // for. Only the window's own property changes tell: never true for a window whose
        // changes this connection does not see.
        bool aboveHeld = false;
        int taskbar = -1;
        std::vector<ShapeRect> keyShape;
        bool keyShapeSet = false;
        std::optional<xcb_rectangle_t> keepOuter; // until the new frame is there
        bool foreign = false;                     // another program's window (a linked one)
        // The type and states last given for Alt+Tab and the taskbar; only our own windows
        // get them.
        std::optional<TSwitcherHints> switcher;
        // Unmapped so that the window manager lets go of it and reads the window anew when
        // it is mapped again.
        bool withdrawing = false;
    };

    // X11NativeWindows.cpp

    // Windows this connection made carry its resource id base.
    bool Own(xcb_window_t window) const { return (window & ~idMask_) == idBase_; }
    Known& Entry(xcb_window_t window);
    void ForgetUnlisted(const xcb_window_t* windows, int count);
    bool Managed(xcb_window_t window);
    void Reapply(xcb_window_t window, Known& known);

    static xcb_window_t Id(WindowHandle window) { return static_cast<xcb_window_t>(window); }

    // The answers of checked requests are taken together at the end of each call (one wait
    // for all of them); an error is dropped there: a foreign window may be gone by now.
    void Done(xcb_void_cookie_t cookie) { pending_.push_back(cookie); }
    void Settle() {
        for (auto it = pending_.rbegin(); it != pending_.rend(); ++it) {
            std::free(xcb_request_check(c_, *it));
        }
        pending_.clear();
    }

    // X11NativeWindowsFrame.cpp

    static std::uint32_t Decorations(std::uint32_t style) {
        return style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    }
    std::optional<xcb_rectangle_t> OuterRectangle(xcb_window_t window);
    void FitIntoOuter(xcb_window_t window, const xcb_rectangle_t& outer);
    void HearRootPropertyChanges();
    bool AtTopOfStacking(xcb_window_t window);
    xcb_window_t Frame(xcb_window_t window);
    std::vector<xcb_window_t> WindowAndFrame(xcb_window_t window);
    void WriteMotifHints(xcb_window_t window, std::uint32_t style);

    // X11NativeWindowsSwitcher.cpp

    void ApplySwitcherHints(xcb_window_t window, Known& known);
    void WriteSwitcherHints(xcb_window_t window, const TSwitcherHints& hints);
    void SetSwitcherStates(xcb_window_t window, const TSwitcherHints& hints);
    void Withdraw(xcb_window_t window, Known& known);
    void MapAgain(xcb_window_t window, Known& known);
    xcb_window_t UserTimeHolder(xcb_window_t window);
    void SendIceWmOption(xcb_window_t window, const TSwitcherHints& hints, bool focusOnMap = true);
    bool IceWmRuns();
    std::string Role(xcb_window_t window);
    std::string Text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type);
    void SetNetWmState(xcb_window_t window, Atom atom, bool on);
    bool HasState(xcb_window_t window, Atom atom);

    // X11NativeWindowsShape.cpp

    static bool Keyed(const Known& known) {
        return (known.exStyle & WS_EX_LAYERED) != 0 && (known.layered.flags & LWA_COLORKEY) != 0;
    }
    void ApplyInput(xcb_window_t window, const Known& known);
    bool InputIsEmpty(xcb_window_t window);
    void ApplyOpacity(xcb_window_t window, const Known& known);
    void ApplyKey(xcb_window_t window, Known& known);
    void SendKeyShape(xcb_window_t window, const Known& known);

    xcb_connection_t* c_;
    std::function<bool(xcb_window_t)> shown_;
    xcb_window_t root_ = 0;
    bool shape_ = false;
    bool stackingRead_ = false;
    xcb_window_t stackingTop_ = XCB_WINDOW_NONE;
    xcb_atom_t atoms_[AtomCount] = {};
    std::uint32_t idBase_ = 0;
    std::uint32_t idMask_ = 0;
    std::map<xcb_window_t, Known> known_;
    std::vector<xcb_void_cookie_t> pending_;
};

} // namespace brennix
