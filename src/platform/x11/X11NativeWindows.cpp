#include "platform/x11/X11NativeWindows.h"
#include "platform/x11/X11NativeWindowsImpl.h"

#include <algorithm>
#include <cstring>
#include <xcb/shape.h>

namespace brennix {

namespace {

constexpr std::uint32_t kWmStateWithdrawn = 0;

} // namespace

X11NativeWindows::X11NativeWindows(xcb_connection_t* connection,
                                   std::function<bool(xcb_window_t)> shown)
    : c_(connection), shown_(std::move(shown)) {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    root_ = xcb_setup_roots_iterator(setup).data->root;
    idBase_ = setup->resource_id_base;
    idMask_ = setup->resource_id_mask;
    const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c_, &xcb_shape_id);
    shape_ = shape != nullptr && shape->present;
    xcb_intern_atom_cookie_t cookies[AtomCount];
    for (int i = 0; i < AtomCount; ++i) {
        cookies[i] = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(kAtomNames[i])),
                                     kAtomNames[i]);
    }
    for (int i = 0; i < AtomCount; ++i) {
        Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c_, cookies[i], nullptr));
        atoms_[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }
    HearRootPropertyChanges();
}

WindowHandle X11NativeWindows::FindTopLevelWindow(std::string_view title) {
    Reply<xcb_get_property_reply_t> list(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, atoms_[ClientList], XCB_ATOM_WINDOW, 0, 1u << 16),
        nullptr));
    if (!list || list->format != 32) {
        return 0; // no EWMH window manager: nothing can be found
    }
    const auto* windows = static_cast<const xcb_window_t*>(xcb_get_property_value(list.p));
    const int count = xcb_get_property_value_length(list.p) / 4;
    ForgetUnlisted(windows, count);
    // Ask for every title at once, then read the answers in list order.
    std::vector<xcb_get_property_cookie_t> netNames(static_cast<std::size_t>(count));
    std::vector<xcb_get_property_cookie_t> names(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        netNames[static_cast<std::size_t>(i)] =
            xcb_get_property(c_, 0, windows[i], atoms_[NetName], atoms_[Utf8String], 0, 1024);
        names[static_cast<std::size_t>(i)] = xcb_get_property(c_, 0, windows[i], XCB_ATOM_WM_NAME,
                                                              XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
    }
    WindowHandle found = 0;
    for (int i = 0; i < count; ++i) {
        // Every reply is taken, also after a match, so that none is left queued; a window
        // that has gone in the meantime answers with an error, which is dropped here.
        Reply<xcb_get_property_reply_t> netName(
            xcb_get_property_reply(c_, netNames[static_cast<std::size_t>(i)], nullptr));
        Reply<xcb_get_property_reply_t> name(
            xcb_get_property_reply(c_, names[static_cast<std::size_t>(i)], nullptr));
        if (found != 0) {
            continue;
        }
        const xcb_get_property_reply_t* text = nullptr;
        if (netName && netName->format == 8 && netName->type == atoms_[Utf8String]) {
            text = netName.p;
        } else if (name && name->format == 8) {
            text = name.p;
        }
        if (text == nullptr) {
            continue;
        }
        const std::string_view value(static_cast<const char*>(xcb_get_property_value(text)),
                                     static_cast<std::size_t>(xcb_get_property_value_length(text)));
        if (value == title) {
            found = windows[i];
        }
    }
    return found;
}

// An event of the connection; false: others may want it too.
bool X11NativeWindows::HandleEvent(const xcb_generic_event_t* event) {
    xcb_window_t window = XCB_WINDOW_NONE;
    switch (event->response_type & 0x7F) {
    case XCB_MAP_NOTIFY:
        window = reinterpret_cast<const xcb_map_notify_event_t*>(event)->window;
        break;
    case XCB_REPARENT_NOTIFY:
        window = reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window;
        break;
    case XCB_DESTROY_NOTIFY:
        known_.erase(reinterpret_cast<const xcb_destroy_notify_event_t*>(event)->window);
        return false;
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        if (notify->window == root_ && notify->atom == atoms_[ClientListStacking]) {
            stackingRead_ = false;
            return false;
        }
        const auto it = known_.find(notify->window);
        if (notify->atom == atoms_[WmState] && it != known_.end() && it->second.withdrawing &&
            !Managed(notify->window)) {
            MapAgain(notify->window, it->second);
            Settle();
            return false;
        }
        if (notify->atom == atoms_[State] && it != known_.end()) {
            it->second.aboveHeld = it->second.topmost == 1 && HasState(notify->window, StateAbove);
            return false;
        }
        // The extents a window manager removes as it lets a window go are not a new frame.
        if (notify->atom == atoms_[FrameExtents] && it != known_.end() && it->second.keepOuter &&
            !it->second.withdrawing && notify->state == XCB_PROPERTY_NEW_VALUE) {
            FitIntoOuter(notify->window, *it->second.keepOuter);
            it->second.keepOuter.reset();
            Settle();
        }
        return false;
    }
    default:
        return false;
    }
    // The window manager took the window over (or gave it a new frame): what it did not
    // see while the window was unmapped, and what belongs on the frame, is set again.
    const auto it = known_.find(window);
    if (it != known_.end() && !it->second.withdrawing) {
        Reapply(window, it->second);
        Settle();
    }
    return false;
}

// The entry of a window, made when it is first met. Another program's window is watched
// for its end (DestroyNotify), so that its entry goes with it; its state is read afresh
// should its id come back on a new window.
X11NativeWindows::Known& X11NativeWindows::Entry(xcb_window_t window) {
    const auto [it, made] = known_.try_emplace(window);
    if (made && !Own(window)) {
        it->second.foreign = true;
        const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        Done(xcb_change_window_attributes_checked(c_, window, XCB_CW_EVENT_MASK, &mask));
    }
    return it->second;
}

// Drops the entries of other programs' windows that the window manager no longer lists
// (gone, or withdrawn), and of those whose id now names a window this connection never
// watched: one made since under a reused id. `windows` is the window manager's list.
void X11NativeWindows::ForgetUnlisted(const xcb_window_t* windows, int count) {
    std::vector<std::pair<xcb_window_t, xcb_get_window_attributes_cookie_t>> listed;
    for (auto it = known_.begin(); it != known_.end();) {
        if (!it->second.foreign) {
            ++it;
        } else if (std::find(windows, windows + count, it->first) == windows + count) {
            it = known_.erase(it);
        } else {
            listed.emplace_back(it->first, xcb_get_window_attributes(c_, it->first));
            ++it;
        }
    }
    for (const auto& [window, cookie] : listed) {
        Reply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(c_, cookie, nullptr));
        if (!attributes || (attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY) == 0) {
            known_.erase(window);
        }
    }
}

// The window manager has taken the window over when it put WM_STATE on it; it gives it
// up again by removing the property or by setting it to withdrawn.
bool X11NativeWindows::Managed(xcb_window_t window) {
    Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, atoms_[WmState], XCB_GET_PROPERTY_TYPE_ANY, 0, 2),
        nullptr));
    if (!state || state->type == XCB_ATOM_NONE) {
        return false;
    }
    return state->format != 32 || xcb_get_property_value_length(state.p) < 4 ||
           *static_cast<const std::uint32_t*>(xcb_get_property_value(state.p)) != kWmStateWithdrawn;
}

void X11NativeWindows::Reapply(xcb_window_t window, Known& known) {
    known.aboveHeld = false;
    if (known.hasStyle) {
        WriteMotifHints(window, known.style);
    }
    if (known.hasExStyle) {
        ApplyInput(window, known);
        ApplyOpacity(window, known);
    }
    if (known.switcher) {
        // Some window managers set states of their own for a type (Xfwm4 makes a utility
        // window skip the taskbar); ours are what counts. IceWM has used up its option.
        SetSwitcherStates(window, *known.switcher);
        SendIceWmOption(window, *known.switcher);
    }
    if (known.topmost >= 0) {
        SetNetWmState(window, StateAbove, known.topmost == 1);
    }
}

std::size_t X11TrackedWindows(const INativeWindows& windows) {
    return static_cast<const X11NativeWindows&>(windows).Tracked();
}

std::unique_ptr<INativeWindows> MakeX11NativeWindows(xcb_connection_t* connection,
                                                     std::function<bool(xcb_window_t)> shown) {
    return std::make_unique<X11NativeWindows>(connection, std::move(shown));
}

bool X11NativeWindowsEvent(INativeWindows& windows, const xcb_generic_event_t* event) {
    return static_cast<X11NativeWindows&>(windows).HandleEvent(event);
}

} // namespace brennix
