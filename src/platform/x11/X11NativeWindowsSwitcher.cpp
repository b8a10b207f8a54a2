#include "platform/x11/X11NativeWindowsImpl.h"

#include <algorithm>
#include <cstdio>

namespace brennix {

namespace {

constexpr std::uint32_t kStateRemove = 0;
constexpr std::uint32_t kStateAdd = 1;

} // namespace

void X11NativeWindows::SetExStyle(WindowHandle window, std::uint32_t exStyle) {
    const xcb_window_t w = Id(window);
    Known& known = Entry(w);
    // A window met through ExStyle (another program's) keeps its type and states: only
    // a change of the tool-window bit touches them.
    const bool toolChanged =
        !known.hasExStyle || ((known.exStyle ^ exStyle) & WS_EX_TOOLWINDOW) != 0;
    known.exStyle = exStyle;
    known.hasExStyle = true;
    if (toolChanged) {
        ApplySwitcherHints(w, known);
    }
    ApplyInput(w, known);
    ApplyOpacity(w, known);
    ApplyKey(w, known);
    Settle();
}

// X11 keeps no style words; of the bits the words carry, only the tool-window type can
// be read back from a window met for the first time, so that it is kept as it is.
std::uint32_t X11NativeWindows::ExStyle(WindowHandle window) {
    const xcb_window_t w = Id(window);
    const auto it = known_.find(w);
    if (it != known_.end() && it->second.hasExStyle) {
        return it->second.exStyle;
    }
    Reply<xcb_get_property_reply_t> type(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, w, atoms_[WindowType], XCB_ATOM_ATOM, 0, 16), nullptr));
    std::uint32_t exStyle = 0;
    if (type && type->format == 32) {
        const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(type.p));
        const int count = xcb_get_property_value_length(type.p) / 4;
        if (std::find(atoms, atoms + count, atoms_[TypeUtility]) != atoms + count) {
            exStyle = WS_EX_TOOLWINDOW;
        }
    }
    Known& known = Entry(w);
    known.exStyle = exStyle;
    known.hasExStyle = true;
    Settle();
    return exStyle;
}

void X11NativeWindows::SetTaskbarButton(WindowHandle window, bool shown) {
    const xcb_window_t w = Id(window);
    Known& known = Entry(w);
    known.taskbar = shown ? 1 : 0;
    ApplySwitcherHints(w, known);
    Settle();
}

// Alt+Tab and the taskbar follow the tool-window bit and the taskbar button. Window
// managers read the type and IceWM's window option only when they take a window over:
// a window they hold already is unmapped, and mapped again once they have let it go.
void X11NativeWindows::ApplySwitcherHints(xcb_window_t window, Known& known) {
    const TSwitcherHints hints = SwitcherHints(known.exStyle, known.taskbar != 0);
    if (known.switcher == hints) {
        return;
    }
    const bool readAtMap = !known.switcher || ReadAtMap(*known.switcher, hints);
    known.switcher = hints;
    if (known.withdrawing) {
        return; // written before the window is mapped again
    }
    if (readAtMap && Managed(window)) {
        Withdraw(window, known);
        return;
    }
    WriteSwitcherHints(window, hints);
    if (readAtMap) {
        SendIceWmOption(window, hints);
    }
}

void X11NativeWindows::WriteSwitcherHints(xcb_window_t window, const TSwitcherHints& hints) {
    const Atom types[] = {TypeNormal, TypeDialog, TypeUtility};
    const xcb_atom_t type = atoms_[types[static_cast<int>(hints.type)]];
    Done(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, window, atoms_[WindowType],
                                     XCB_ATOM_ATOM, 32, 1, &type));
    SetSwitcherStates(window, hints);
}

void X11NativeWindows::SetSwitcherStates(xcb_window_t window, const TSwitcherHints& hints) {
    SetNetWmState(window, StateSkipPager, hints.skipPager);
    SetNetWmState(window, StateSkipSwitcher, hints.skipSwitcher);
    SetNetWmState(window, StateSkipTaskbar, hints.skipTaskbar);
}

// ICCCM's withdrawal: the window is unmapped, and the root told so as well.
void X11NativeWindows::Withdraw(xcb_window_t window, Known& known) {
    known.withdrawing = true;
    // A window in a frame gets a new one: it is fitted into the old rectangle then.
    if (!known.keepOuter && Frame(window) != window) {
        known.keepOuter = OuterRectangle(window);
    }
    Done(xcb_unmap_window_checked(c_, window));
    xcb_unmap_notify_event_t unmap{};
    unmap.response_type = XCB_UNMAP_NOTIFY;
    unmap.event = root_;
    unmap.window = window;
    Done(xcb_send_event_checked(
        c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char*>(&unmap)));
}

// The window manager has let the window go: everything it reads when it takes a window
// over is written, then the window is mapped again unless the toolkit hid it meanwhile.
// The window manager removed the states when it let go, so each is set again. The focus
// stays where it is (in the options window that changed the hints): a user time of 0
// says so.
void X11NativeWindows::MapAgain(xcb_window_t window, Known& known) {
    known.withdrawing = false;
    if (known.hasStyle) {
        WriteMotifHints(window, known.style);
    }
    if (known.switcher) {
        WriteSwitcherHints(window, *known.switcher);
        SendIceWmOption(window, *known.switcher, false);
    }
    if (known.topmost >= 0) {
        SetNetWmState(window, StateAbove, known.topmost == 1);
    }
    if (shown_(window)) {
        const std::uint32_t notFocused = 0;
        Done(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, UserTimeHolder(window),
                                         atoms_[UserTime], XCB_ATOM_CARDINAL, 32, 1, &notFocused));
        Done(xcb_map_window_checked(c_, window));
    }
}

// The window that carries the window's _NET_WM_USER_TIME: the one it names in
// _NET_WM_USER_TIME_WINDOW, or itself.
xcb_window_t X11NativeWindows::UserTimeHolder(xcb_window_t window) {
    Reply<xcb_get_property_reply_t> holder(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, atoms_[UserTimeWindow], XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (holder && holder->format == 32 && xcb_get_property_value_length(holder.p) == 4) {
        return *static_cast<const xcb_window_t*>(xcb_get_property_value(holder.p));
    }
    return window;
}

// IceWM's switcher reads only its own window option, which a client sends through a
// property on the root. IceWM uses it once, for the next window with that role it takes
// over, so it is sent for each coming map; the role is the window's own (given one here
// if it has none). Mapped again after a withdrawal, the window is not focused either:
// IceWM reads no user time there, but it has an option for that.
void X11NativeWindows::SendIceWmOption(xcb_window_t window, const TSwitcherHints& hints,
                                       bool focusOnMap) {
    if (!IceWmRuns()) {
        return;
    }
    const std::string hint = IceWmOptionHint(Role(window), hints, focusOnMap);
    Done(xcb_change_property_checked(c_, XCB_PROP_MODE_APPEND, root_, atoms_[IceWmWindowOption],
                                     atoms_[IceWmWindowOption], 8,
                                     static_cast<std::uint32_t>(hint.size()), hint.data()));
}

bool X11NativeWindows::IceWmRuns() {
    Reply<xcb_get_property_reply_t> check(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, root_, atoms_[SupportingWmCheck], XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    if (!check || check->format != 32 || xcb_get_property_value_length(check.p) != 4) {
        return false;
    }
    const xcb_window_t wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.p));
    return Text(wm, atoms_[NetName], atoms_[Utf8String]).starts_with("IceWM");
}

std::string X11NativeWindows::Role(xcb_window_t window) {
    std::string role = Text(window, atoms_[WindowRole], XCB_ATOM_STRING);
    if (role.empty()) {
        char name[32];
        std::snprintf(name, sizeof name, "brennix-%x", window);
        role = name;
        Done(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, window, atoms_[WindowRole],
                                         XCB_ATOM_STRING, 8,
                                         static_cast<std::uint32_t>(role.size()), role.data()));
    }
    return role;
}

std::string X11NativeWindows::Text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
    Reply<xcb_get_property_reply_t> text(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, property, type, 0, 64), nullptr));
    if (!text || text->format != 8) {
        return {};
    }
    return {static_cast<const char*>(xcb_get_property_value(text.p)),
            static_cast<std::size_t>(xcb_get_property_value_length(text.p))};
}

// A managed window's state changes by a message to the window manager; before that, the
// window manager reads the property when it takes the window over.
void X11NativeWindows::SetNetWmState(xcb_window_t window, Atom atom, bool on) {
    if (Managed(window)) {
        xcb_client_message_event_t message{};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = atoms_[State];
        message.data.data32[0] = on ? kStateAdd : kStateRemove;
        message.data.data32[1] = atoms_[atom];
        message.data.data32[3] = 1; // from an application
        Done(xcb_send_event_checked(
            c_, 0, root_, XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char*>(&message)));
        return;
    }
    // IceWM keeps "above" for good when it reads it from the property as it takes the
    // window over: a later request to remove it is ignored. There it is asked for by a
    // message once IceWM has the window (the take-over applies the states again).
    if (atom == StateAbove && on && IceWmRuns()) {
        on = false;
    }
    Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, atoms_[State], XCB_ATOM_ATOM, 0, 64), nullptr));
    std::vector<xcb_atom_t> states;
    if (current && current->format == 32) {
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.p));
        states.assign(values, values + xcb_get_property_value_length(current.p) / 4);
    }
    std::erase(states, atoms_[atom]);
    if (on) {
        states.push_back(atoms_[atom]);
    }
    Done(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, window, atoms_[State],
                                     XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(states.size()),
                                     states.data()));
}

bool X11NativeWindows::HasState(xcb_window_t window, Atom atom) {
    Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window, atoms_[State], XCB_ATOM_ATOM, 0, 64), nullptr));
    if (!current || current->format != 32) {
        return false;
    }
    const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.p));
    const auto* end = values + xcb_get_property_value_length(current.p) / 4;
    return std::find(values, end, atoms_[atom]) != end;
}

} // namespace brennix
