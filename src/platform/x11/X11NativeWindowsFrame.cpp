#include "platform/x11/X11NativeWindows.h"
#include "platform/x11/X11NativeWindowsImpl.h"

#include <xcb/xcb_icccm.h>

namespace brennix {

// New decorations keep the window's outer rectangle: once the window manager has put
// the new frame around it, the window is resized into the old rectangle.
void X11NativeWindows::SetStyle(WindowHandle window, std::uint32_t style) {
    const xcb_window_t w = Id(window);
    Known& known = Entry(w);
    const bool decorationsChange = known.hasStyle && Decorations(known.style) != Decorations(style);
    known.style = style;
    known.hasStyle = true;
    // The rectangle to keep is the one from before the first of several changes that
    // come quicker than the window manager answers; a call that changes no decoration
    // leaves a pending fit alone.
    if (decorationsChange && !known.keepOuter && Managed(w)) {
        known.keepOuter = OuterRectangle(w);
    }
    WriteMotifHints(w, style);
    Settle();
}

// Called once a tick for the monitor: while the window manager is seen to hold the
// window above the others, only the raise is sent, and nothing is waited for.
void X11NativeWindows::SetTopmost(WindowHandle window, bool topmost) {
    const xcb_window_t w = Id(window);
    Known& known = Entry(w);
    if (!topmost || known.topmost != 1 || !known.aboveHeld) {
        known.aboveHeld = false;
        SetNetWmState(w, StateAbove, topmost);
    }
    const bool reasserted = topmost && known.topmost == 1 && known.aboveHeld;
    const bool newlyTopmost = topmost && known.topmost != 1;
    known.topmost = topmost ? 1 : 0;
    // A window manager that holds the window raises it into the layer the state names. A
    // raise request beside it would do no more, but Xfwm4 gives a window that asks to be
    // raised the keyboard as well, taking it from the options window where "on top" was
    // just switched on.
    if (newlyTopmost && Managed(w)) {
        Settle();
        return;
    }
    // A window the window manager already lists at the top of its stacking order is not
    // restacked again: each request makes the window manager restack and answer, waking
    // it and the program once a tick for nothing.
    if (reasserted && AtTopOfStacking(w)) {
        Settle();
        return;
    }
    if (topmost) {
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        // A window that has gone answers with an error; it is dropped unread.
        xcb_discard_reply(
            c_, xcb_configure_window_checked(c_, w, XCB_CONFIG_WINDOW_STACK_MODE, &above).sequence);
        // Sent now, not whenever the toolkit next writes to the X server.
        xcb_flush(c_);
    }
    Settle();
}

// The window's rectangle on the screen with its frame: its own grown by the frame
// extents the window manager reports, else the frame that holds it. Null when it is gone.
std::optional<xcb_rectangle_t> X11NativeWindows::FramedBounds(xcb_window_t window) {
    const auto place = xcb_translate_coordinates(c_, window, root_, 0, 0);
    const auto size = xcb_get_geometry(c_, window);
    const auto extents =
        xcb_get_property(c_, 0, window, atoms_[FrameExtents], XCB_ATOM_CARDINAL, 0, 4);
    Reply<xcb_translate_coordinates_reply_t> at(
        xcb_translate_coordinates_reply(c_, place, nullptr));
    Reply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c_, size, nullptr));
    Reply<xcb_get_property_reply_t> margins(xcb_get_property_reply(c_, extents, nullptr));
    if (!at || !geometry) {
        return std::nullopt;
    }
    if (margins && margins->format == 32 && xcb_get_property_value_length(margins.p) == 16) {
        const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(margins.p));
        return xcb_rectangle_t{static_cast<std::int16_t>(at->dst_x - static_cast<int>(e[0])),
                               static_cast<std::int16_t>(at->dst_y - static_cast<int>(e[2])),
                               static_cast<std::uint16_t>(geometry->width + e[0] + e[1]),
                               static_cast<std::uint16_t>(geometry->height + e[2] + e[3])};
    }
    if (Frame(window) != window) {
        return OuterRectangle(window);
    }
    return xcb_rectangle_t{at->dst_x, at->dst_y, geometry->width, geometry->height};
}

// The window's frame on the screen, or the window itself when it has none.
std::optional<xcb_rectangle_t> X11NativeWindows::OuterRectangle(xcb_window_t window) {
    const xcb_window_t frame = Frame(window);
    if (frame == 0) {
        return std::nullopt;
    }
    Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(c_, xcb_get_geometry(c_, frame), nullptr));
    if (!geometry) {
        return std::nullopt;
    }
    const int border = geometry->border_width;
    return xcb_rectangle_t{geometry->x, geometry->y,
                           static_cast<std::uint16_t>(geometry->width + 2 * border),
                           static_cast<std::uint16_t>(geometry->height + 2 * border)};
}

// Resizes and moves the window so that it and the frame the window manager reports
// (_NET_FRAME_EXTENTS: left, right, top, bottom) fill the rectangle. The position asked
// for is read by the window manager after the window's gravity: the frame's corner for
// north-west gravity, the window's own corner for static gravity.
void X11NativeWindows::FitIntoOuter(xcb_window_t window, const xcb_rectangle_t& outer) {
    Reply<xcb_get_property_reply_t> extents(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, atoms_[FrameExtents], XCB_ATOM_CARDINAL, 0, 4),
        nullptr));
    if (!extents || extents->format != 32 || xcb_get_property_value_length(extents.p) != 16) {
        return;
    }
    const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(extents.p));
    const int width = outer.width - static_cast<int>(e[0] + e[1]);
    const int height = outer.height - static_cast<int>(e[2] + e[3]);
    if (width < 1 || height < 1) {
        return;
    }
    std::int32_t x = outer.x;
    std::int32_t y = outer.y;
    xcb_size_hints_t hints{};
    if (xcb_icccm_get_wm_normal_hints_reply(c_, xcb_icccm_get_wm_normal_hints(c_, window), &hints,
                                            nullptr) != 0 &&
        (hints.flags & XCB_ICCCM_SIZE_HINT_P_WIN_GRAVITY) != 0 &&
        hints.win_gravity == XCB_GRAVITY_STATIC) {
        x += static_cast<std::int32_t>(e[0]);
        y += static_cast<std::int32_t>(e[2]);
    }
    const std::uint32_t values[] = {static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
                                    static_cast<std::uint32_t>(width),
                                    static_cast<std::uint32_t>(height)};
    Done(xcb_configure_window_checked(c_, window,
                                      XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                          XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                      values));
}

// The root's property changes tell when the window manager's stacking list changes. Qt
// listens to them already; should it not, they are added to what this client hears.
void X11NativeWindows::HearRootPropertyChanges() {
    Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c_, xcb_get_window_attributes(c_, root_), nullptr));
    if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_PROPERTY_CHANGE) != 0) {
        return;
    }
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    Done(xcb_change_window_attributes_checked(c_, root_, XCB_CW_EVENT_MASK, &mask));
    Settle();
}

// True when the window manager's stacking list (_NET_CLIENT_LIST_STACKING, bottom to
// top) ends with the window; read again only after the list changed. False where no
// window manager keeps the list.
bool X11NativeWindows::AtTopOfStacking(xcb_window_t window) {
    if (!stackingRead_) {
        stackingTop_ = XCB_WINDOW_NONE;
        Reply<xcb_get_property_reply_t> list(
            xcb_get_property_reply(c_,
                                   xcb_get_property(c_, 0, root_, atoms_[ClientListStacking],
                                                    XCB_ATOM_WINDOW, 0, 1u << 16),
                                   nullptr));
        if (list && list->format == 32) {
            const int count = xcb_get_property_value_length(list.p) / 4;
            if (count > 0) {
                stackingTop_ =
                    static_cast<const xcb_window_t*>(xcb_get_property_value(list.p))[count - 1];
            }
        }
        stackingRead_ = true;
    }
    return stackingTop_ != XCB_WINDOW_NONE && stackingTop_ == window;
}

// The window manager's frame around the window: the child of the root that holds it,
// the window itself when it has none; 0 when the window is gone.
xcb_window_t X11NativeWindows::Frame(xcb_window_t window) {
    for (int depth = 0; depth < 16; ++depth) {
        Reply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(c_, xcb_query_tree(c_, window), nullptr));
        if (!tree) {
            return 0;
        }
        if (tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) {
            return window;
        }
        window = tree->parent;
    }
    return 0;
}

// The window and its frame, once each.
std::vector<xcb_window_t> X11NativeWindows::WindowAndFrame(xcb_window_t window) {
    std::vector<xcb_window_t> both{window};
    const xcb_window_t frame = Frame(window);
    if (frame != 0 && frame != window) {
        both.push_back(frame);
    }
    return both;
}

void X11NativeWindows::WriteMotifHints(xcb_window_t window, std::uint32_t style) {
    const TMotifHints motif = MotifHintsOfStyle(style);
    const std::uint32_t hints[5] = {motif.flags, motif.functions, motif.decorations, 0, 0};
    Done(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, window, atoms_[MotifHints],
                                     atoms_[MotifHints], 32, 5, hints));
}

std::optional<WindowBounds> X11FramedBounds(INativeWindows& windows, WindowHandle window) {
    const auto r =
        static_cast<X11NativeWindows&>(windows).FramedBounds(static_cast<xcb_window_t>(window));
    if (!r) {
        return std::nullopt;
    }
    return WindowBounds{r->x, r->y, r->width, r->height};
}

} // namespace brennix
