#include "platform/x11/X11NativeWindows.h"

#include "graph/KeyedShape.h"
#include "window/StyleWords.h"
#include "window/WindowManagerHints.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <QWindow>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>
#include <xcb/shape.h>
#include <xcb/xcb.h>
#include <xcb/xcb_icccm.h>

namespace brennix {

namespace {

constexpr std::uint32_t kStateRemove = 0;
constexpr std::uint32_t kStateAdd = 1;
constexpr std::uint32_t kWmStateWithdrawn = 0;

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
constexpr const char* kAtomNames[AtomCount] = {"_MOTIF_WM_HINTS",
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

class X11NativeWindows : public INativeWindows {
public:
    X11NativeWindows(xcb_connection_t* connection, std::function<bool(xcb_window_t)> shown)
        : c_(connection), shown_(std::move(shown)) {
        const xcb_setup_t* setup = xcb_get_setup(c_);
        root_ = xcb_setup_roots_iterator(setup).data->root;
        idBase_ = setup->resource_id_base;
        idMask_ = setup->resource_id_mask;
        const xcb_query_extension_reply_t* shape = xcb_get_extension_data(c_, &xcb_shape_id);
        shape_ = shape != nullptr && shape->present;
        xcb_intern_atom_cookie_t cookies[AtomCount];
        for (int i = 0; i < AtomCount; ++i) {
            cookies[i] = xcb_intern_atom(
                c_, 0, static_cast<std::uint16_t>(std::strlen(kAtomNames[i])), kAtomNames[i]);
        }
        for (int i = 0; i < AtomCount; ++i) {
            Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(c_, cookies[i], nullptr));
            atoms_[i] = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        HearRootPropertyChanges();
    }

    // New decorations keep the window's outer rectangle: once the window manager has put
    // the new frame around it, the window is resized into the old rectangle.
    void SetStyle(WindowHandle window, std::uint32_t style) override {
        const xcb_window_t w = Id(window);
        Known& known = Entry(w);
        const bool decorationsChange =
            known.hasStyle && Decorations(known.style) != Decorations(style);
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

    void SetExStyle(WindowHandle window, std::uint32_t exStyle) override {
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
    std::uint32_t ExStyle(WindowHandle window) override {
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

    void SetLayeredAttributes(WindowHandle window, const LayeredAttributes& layered) override {
        const xcb_window_t w = Id(window);
        Known& known = Entry(w);
        if (known.layered.colorKey != layered.colorKey) {
            known.keyShape.clear(); // the next picture is shaped anew
            known.keyShapeSet = false;
        }
        known.layered = layered;
        ApplyOpacity(w, known);
        ApplyKey(w, known);
        Settle();
    }

    // Called once a tick for the monitor: while the window manager is seen to hold the
    // window above the others, only the raise is sent, and nothing is waited for.
    void SetTopmost(WindowHandle window, bool topmost) override {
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
                c_,
                xcb_configure_window_checked(c_, w, XCB_CONFIG_WINDOW_STACK_MODE, &above).sequence);
            // Sent now, not whenever the toolkit next writes to the X server.
            xcb_flush(c_);
        }
        Settle();
    }

    void SetTaskbarButton(WindowHandle window, bool shown) override {
        const xcb_window_t w = Id(window);
        Known& known = Entry(w);
        known.taskbar = shown ? 1 : 0;
        ApplySwitcherHints(w, known);
        Settle();
    }

    void PictureShown(WindowHandle window, const PixelRows& picture) override {
        const auto it = known_.find(Id(window));
        if (it == known_.end() || !Keyed(it->second) || !shape_) {
            return;
        }
        Known& known = it->second;
        auto rects = UnkeyedRectangles(picture, known.layered.colorKey);
        if (known.keyShapeSet && rects == known.keyShape) {
            return; // the same pixels are keyed out as before: nothing to send
        }
        known.keyShape = std::move(rects);
        known.keyShapeSet = true;
        SendKeyShape(it->first, known);
        Settle();
    }

    WindowHandle FindTopLevelWindow(std::string_view title) override {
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
            names[static_cast<std::size_t>(i)] = xcb_get_property(
                c_, 0, windows[i], XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024);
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
            const std::string_view value(
                static_cast<const char*>(xcb_get_property_value(text)),
                static_cast<std::size_t>(xcb_get_property_value_length(text)));
            if (value == title) {
                found = windows[i];
            }
        }
        return found;
    }

    std::size_t Tracked() const { return known_.size(); }

    // The window's rectangle on the screen with its frame: its own grown by the frame
    // extents the window manager reports, else the frame that holds it. Null when it is gone.
    std::optional<xcb_rectangle_t> FramedBounds(xcb_window_t window) {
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

    // An event of the connection; false: others may want it too.
    bool HandleEvent(const xcb_generic_event_t* event) {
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
                it->second.aboveHeld =
                    it->second.topmost == 1 && HasState(notify->window, StateAbove);
                return false;
            }
            // The extents a window manager removes as it lets a window go are not a new frame.
            if (notify->atom == atoms_[FrameExtents] && it != known_.end() &&
                it->second.keepOuter && !it->second.withdrawing &&
                notify->state == XCB_PROPERTY_NEW_VALUE) {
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

private:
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

    // Windows this connection made carry its resource id base.
    bool Own(xcb_window_t window) const { return (window & ~idMask_) == idBase_; }

    // The entry of a window, made when it is first met. Another program's window is watched
    // for its end (DestroyNotify), so that its entry goes with it; its state is read afresh
    // should its id come back on a new window.
    Known& Entry(xcb_window_t window) {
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
    void ForgetUnlisted(const xcb_window_t* windows, int count) {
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
            if (!attributes ||
                (attributes->your_event_mask & XCB_EVENT_MASK_STRUCTURE_NOTIFY) == 0) {
                known_.erase(window);
            }
        }
    }

    static std::uint32_t Decorations(std::uint32_t style) {
        return style & (WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    }

    // The window's frame on the screen, or the window itself when it has none.
    std::optional<xcb_rectangle_t> OuterRectangle(xcb_window_t window) {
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
    void FitIntoOuter(xcb_window_t window, const xcb_rectangle_t& outer) {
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
        if (xcb_icccm_get_wm_normal_hints_reply(c_, xcb_icccm_get_wm_normal_hints(c_, window),
                                                &hints, nullptr) != 0 &&
            (hints.flags & XCB_ICCCM_SIZE_HINT_P_WIN_GRAVITY) != 0 &&
            hints.win_gravity == XCB_GRAVITY_STATIC) {
            x += static_cast<std::int32_t>(e[0]);
            y += static_cast<std::int32_t>(e[2]);
        }
        const std::uint32_t values[] = {
            static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(y),
            static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height)};
        Done(xcb_configure_window_checked(c_, window,
                                          XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y |
                                              XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                                          values));
    }

    // The root's property changes tell when the window manager's stacking list changes. Qt
    // listens to them already; should it not, they are added to what this client hears.
    void HearRootPropertyChanges() {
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
    bool AtTopOfStacking(xcb_window_t window) {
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

    static bool Keyed(const Known& known) {
        return (known.exStyle & WS_EX_LAYERED) != 0 && (known.layered.flags & LWA_COLORKEY) != 0;
    }

    // The window manager's frame around the window: the child of the root that holds it,
    // the window itself when it has none; 0 when the window is gone.
    xcb_window_t Frame(xcb_window_t window) {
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
    std::vector<xcb_window_t> WindowAndFrame(xcb_window_t window) {
        std::vector<xcb_window_t> both{window};
        const xcb_window_t frame = Frame(window);
        if (frame != 0 && frame != window) {
            both.push_back(frame);
        }
        return both;
    }

    void WriteMotifHints(xcb_window_t window, std::uint32_t style) {
        const TMotifHints motif = MotifHintsOfStyle(style);
        const std::uint32_t hints[5] = {motif.flags, motif.functions, motif.decorations, 0, 0};
        Done(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, window, atoms_[MotifHints],
                                         atoms_[MotifHints], 32, 5, hints));
    }

    // The window manager has taken the window over when it put WM_STATE on it; it gives it
    // up again by removing the property or by setting it to withdrawn.
    bool Managed(xcb_window_t window) {
        Reply<xcb_get_property_reply_t> state(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, atoms_[WmState], XCB_GET_PROPERTY_TYPE_ANY, 0, 2),
            nullptr));
        if (!state || state->type == XCB_ATOM_NONE) {
            return false;
        }
        return state->format != 32 || xcb_get_property_value_length(state.p) < 4 ||
               *static_cast<const std::uint32_t*>(xcb_get_property_value(state.p)) !=
                   kWmStateWithdrawn;
    }

    // Alt+Tab and the taskbar follow the tool-window bit and the taskbar button. Window
    // managers read the type and IceWM's window option only when they take a window over:
    // a window they hold already is unmapped, and mapped again once they have let it go.
    void ApplySwitcherHints(xcb_window_t window, Known& known) {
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

    void WriteSwitcherHints(xcb_window_t window, const TSwitcherHints& hints) {
        const Atom types[] = {TypeNormal, TypeDialog, TypeUtility};
        const xcb_atom_t type = atoms_[types[static_cast<int>(hints.type)]];
        Done(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, window, atoms_[WindowType],
                                         XCB_ATOM_ATOM, 32, 1, &type));
        SetSwitcherStates(window, hints);
    }

    void SetSwitcherStates(xcb_window_t window, const TSwitcherHints& hints) {
        SetNetWmState(window, StateSkipPager, hints.skipPager);
        SetNetWmState(window, StateSkipSwitcher, hints.skipSwitcher);
        SetNetWmState(window, StateSkipTaskbar, hints.skipTaskbar);
    }

    // ICCCM's withdrawal: the window is unmapped, and the root told so as well.
    void Withdraw(xcb_window_t window, Known& known) {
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
    void MapAgain(xcb_window_t window, Known& known) {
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
                                             atoms_[UserTime], XCB_ATOM_CARDINAL, 32, 1,
                                             &notFocused));
            Done(xcb_map_window_checked(c_, window));
        }
    }

    // The window that carries the window's _NET_WM_USER_TIME: the one it names in
    // _NET_WM_USER_TIME_WINDOW, or itself.
    xcb_window_t UserTimeHolder(xcb_window_t window) {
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
    void SendIceWmOption(xcb_window_t window, const TSwitcherHints& hints, bool focusOnMap = true) {
        if (!IceWmRuns()) {
            return;
        }
        const std::string hint = IceWmOptionHint(Role(window), hints, focusOnMap);
        Done(xcb_change_property_checked(c_, XCB_PROP_MODE_APPEND, root_, atoms_[IceWmWindowOption],
                                         atoms_[IceWmWindowOption], 8,
                                         static_cast<std::uint32_t>(hint.size()), hint.data()));
    }

    bool IceWmRuns() {
        Reply<xcb_get_property_reply_t> check(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, root_, atoms_[SupportingWmCheck], XCB_ATOM_WINDOW, 0, 1),
            nullptr));
        if (!check || check->format != 32 || xcb_get_property_value_length(check.p) != 4) {
            return false;
        }
        const xcb_window_t wm = *static_cast<const xcb_window_t*>(xcb_get_property_value(check.p));
        return Text(wm, atoms_[NetName], atoms_[Utf8String]).starts_with("IceWM");
    }

    std::string Role(xcb_window_t window) {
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

    std::string Text(xcb_window_t window, xcb_atom_t property, xcb_atom_t type) {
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
    void SetNetWmState(xcb_window_t window, Atom atom, bool on) {
        if (Managed(window)) {
            xcb_client_message_event_t message{};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = atoms_[State];
            message.data.data32[0] = on ? kStateAdd : kStateRemove;
            message.data.data32[1] = atoms_[atom];
            message.data.data32[3] = 1; // from an application
            Done(xcb_send_event_checked(c_, 0, root_,
                                        XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                                            XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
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
                                         XCB_ATOM_ATOM, 32,
                                         static_cast<std::uint32_t>(states.size()), states.data()));
    }

    // Clicks pass through: an empty input region on the window and on its frame, which would
    // take the clicks otherwise. Switched off, an empty region (ours) is given up again; a
    // region the window set itself stays.
    void ApplyInput(xcb_window_t window, const Known& known) {
        if (!shape_) {
            return;
        }
        const bool through = (known.exStyle & WS_EX_TRANSPARENT) != 0;
        for (const xcb_window_t w : WindowAndFrame(window)) {
            if (through) {
                Done(xcb_shape_rectangles_checked(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                                                  XCB_CLIP_ORDERING_UNSORTED, w, 0, 0, 0, nullptr));
            } else if (InputIsEmpty(w)) {
                Done(xcb_shape_mask_checked(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, w, 0, 0,
                                            XCB_PIXMAP_NONE));
            }
        }
    }

    bool InputIsEmpty(xcb_window_t window) {
        Reply<xcb_shape_get_rectangles_reply_t> rects(xcb_shape_get_rectangles_reply(
            c_, xcb_shape_get_rectangles(c_, window, XCB_SHAPE_SK_INPUT), nullptr));
        return rects && rects->rectangles_len == 0;
    }

    // Opacity is a property the compositor reads, on the window and on its frame; opaque
    // windows carry none.
    void ApplyOpacity(xcb_window_t window, const Known& known) {
        const bool translucent = (known.exStyle & WS_EX_LAYERED) != 0 &&
                                 (known.layered.flags & LWA_ALPHA) != 0 &&
                                 known.layered.alpha < 255;
        const std::uint32_t opacity = known.layered.alpha * 0x01010101u;
        for (const xcb_window_t w : WindowAndFrame(window)) {
            if (translucent) {
                Done(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, w, atoms_[Opacity],
                                                 XCB_ATOM_CARDINAL, 32, 1, &opacity));
            } else {
                Done(xcb_delete_property_checked(c_, w, atoms_[Opacity]));
            }
        }
    }

    // Keyed out: the window's shape is the set of its pixels that are not the key colour,
    // set with each new picture; otherwise the window is a plain rectangle again.
    void ApplyKey(xcb_window_t window, Known& known) {
        if (!shape_ || Keyed(known) || !known.keyShapeSet) {
            return;
        }
        known.keyShape.clear();
        known.keyShapeSet = false;
        Done(xcb_shape_mask_checked(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0,
                                    XCB_PIXMAP_NONE));
    }

    void SendKeyShape(xcb_window_t window, const Known& known) {
        std::vector<xcb_rectangle_t> rects;
        rects.reserve(known.keyShape.size());
        for (const auto& r : known.keyShape) {
            rects.push_back({static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
                             static_cast<std::uint16_t>(r.width),
                             static_cast<std::uint16_t>(r.height)});
        }
        Done(xcb_shape_rectangles_checked(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                                          XCB_CLIP_ORDERING_YX_BANDED, window, 0, 0,
                                          static_cast<std::uint32_t>(rects.size()), rects.data()));
    }

    bool HasState(xcb_window_t window, Atom atom) {
        Reply<xcb_get_property_reply_t> current(xcb_get_property_reply(
            c_, xcb_get_property(c_, 0, window, atoms_[State], XCB_ATOM_ATOM, 0, 64), nullptr));
        if (!current || current->format != 32) {
            return false;
        }
        const auto* values = static_cast<const xcb_atom_t*>(xcb_get_property_value(current.p));
        const auto* end = values + xcb_get_property_value_length(current.p) / 4;
        return std::find(values, end, atoms_[atom]) != end;
    }

    void Reapply(xcb_window_t window, Known& known) {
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

// On Qt's connection: its events reach the layer through Qt's native event filter, and a
// window is shown when Qt shows it.
class QtX11NativeWindows final : public X11NativeWindows, public QAbstractNativeEventFilter {
public:
    explicit QtX11NativeWindows(xcb_connection_t* connection)
        : X11NativeWindows(connection, &ShownByToolkit) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }

    ~QtX11NativeWindows() override {
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        return eventType == "xcb_generic_event_t" &&
               HandleEvent(static_cast<const xcb_generic_event_t*>(message));
    }

private:
    static bool ShownByToolkit(xcb_window_t window) {
        for (QWindow* shown : QGuiApplication::allWindows()) {
            if (shown->handle() != nullptr && shown->winId() == window) {
                return shown->isVisible();
            }
        }
        return true;
    }
};

} // namespace

std::size_t X11TrackedWindows(const INativeWindows& windows) {
    return static_cast<const X11NativeWindows&>(windows).Tracked();
}

std::unique_ptr<INativeWindows> MakeX11NativeWindows(xcb_connection_t* connection,
                                                     std::function<bool(xcb_window_t)> shown) {
    return std::make_unique<X11NativeWindows>(connection, std::move(shown));
}

std::optional<WindowBounds> X11FramedBounds(INativeWindows& windows, WindowHandle window) {
    const auto r =
        static_cast<X11NativeWindows&>(windows).FramedBounds(static_cast<xcb_window_t>(window));
    if (!r) {
        return std::nullopt;
    }
    return WindowBounds{r->x, r->y, r->width, r->height};
}

bool X11NativeWindowsEvent(INativeWindows& windows, const xcb_generic_event_t* event) {
    return static_cast<X11NativeWindows&>(windows).HandleEvent(event);
}

std::unique_ptr<INativeWindows> MakeX11NativeWindows() {
    auto* app = qGuiApp;
    if (app == nullptr) {
        return nullptr;
    }
    auto* x11 = app->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return nullptr;
    }
    return std::make_unique<QtX11NativeWindows>(x11->connection());
}

} // namespace brennix
