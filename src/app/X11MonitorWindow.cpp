/*
 * Runs the monitor's window directly on an X connection. Create sets up the window, its
 * properties, the keymap and the loop's watch; from then on ReadEvents drains the connection and
 * HandleEvent turns events into calls on the attached monitor. Requests are mostly just queued,
 * and FlushSoon sends them once the loop is back; Invalidate likewise gathers repaints into one
 * Paint. The client size is kept in device pixels and the outer bounds in logical ones, joined by
 * the scale and the last frame the window manager told. Bounds set before a frame is known are
 * kept and applied again when it is.
 */
#include "app/X11MonitorWindow.h"

#include "monitor/TForm1.h"
#include "platform/x11/X11NativeWindows.h"
#include "window/FrameBounds.h"
#include "window/KeysymKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <xcb/randr.h>
#include <xcb/xcb_icccm.h>
// The keyboard extension's header names a field after a C++ keyword.
#define explicit xkb_explicit
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>
#include <xkbcommon/xkbcommon.h>

namespace brennix {

namespace {

// Create stores the atom of entry i in atoms_[i], and the rest of the code reads atoms_ by
// enumerator, so the order here must match the enumerators'.
constexpr const char* kAtomNames[] = {
    "WM_PROTOCOLS",       "WM_DELETE_WINDOW", "_NET_WM_PING",      "_NET_WM_NAME",
    "_NET_WM_PID",        "UTF8_STRING",      "_NET_WM_USER_TIME", "_NET_ACTIVE_WINDOW",
    "_NET_FRAME_EXTENTS", "_MOTIF_WM_HINTS",  "WM_CLIENT_LEADER"};

// Two left presses this close in place and time count as a double click (Qt's defaults on
// X11).
constexpr int kDoubleClickDistance = 4;
constexpr xcb_timestamp_t kDoubleClickMs = 400;
// The smallest window, in logical pixels.
constexpr int kMinimumSize = 8;

// Whether the server takes the picture's rows as they are: 32 bits a pixel in the root's
// depth, blue in the lowest byte, least significant byte first.
bool PictureFormatFits(const xcb_setup_t* setup, const xcb_screen_t* screen) {
    if (setup->image_byte_order != XCB_IMAGE_ORDER_LSB_FIRST) {
        return false;
    }
    bool fits = false;
    // The root's depth does not tell how pixels are stored: depth 24 may take 24 or 32 bits, and
    // the rows are sent as 32-bit words.
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem != 0; xcb_format_next(&f)) {
        if (f.data->depth == screen->root_depth) {
            fits = f.data->bits_per_pixel == 32;
        }
    }
    if (!fits) {
        return false;
    }
    // The root visual is searched for under all depths, and its colour masks must match the
    // picture's 0xRRGGBB layout exactly; a server with red and blue swapped is turned down.
    for (auto d = xcb_screen_allowed_depths_iterator(screen); d.rem != 0; xcb_depth_next(&d)) {
        for (auto v = xcb_depth_visuals_iterator(d.data); v.rem != 0; xcb_visualtype_next(&v)) {
            if (v.data->visual_id == screen->root_visual) {
                return v.data->_class == XCB_VISUAL_CLASS_TRUE_COLOR &&
                       v.data->red_mask == 0xFF0000 && v.data->green_mask == 0xFF00 &&
                       v.data->blue_mask == 0xFF;
            }
        }
    }
    return false;
}

// Maps the X state bits to the monitor's own flags, taking Mod1 as Alt. State 0x0D (Shift 1,
// Control 4, Mod1 8) gives all three flags, while 0x02, Caps Lock, gives 0.
unsigned ModifiersOfState(std::uint16_t state) {
    return ((state & XCB_MOD_MASK_SHIFT) != 0 ? kShift : 0u) |
           ((state & XCB_MOD_MASK_CONTROL) != 0 ? kCtrl : 0u) |
           ((state & XCB_MOD_MASK_1) != 0 ? kAlt : 0u);
}

} // namespace

std::unique_ptr<TX11MonitorWindow>
TX11MonitorWindow::Open(IEventLoop& loop, TToolkitOnDemand& toolkit, double scale) {
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(nullptr, &screen);
    // A failed connection is still an object that must be disconnected, so the error code decides
    // here and not a null pointer.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    // The screen named in DISPLAY goes first in the setup's list for what follows.
    (void)screen;
    return std::make_unique<TX11MonitorWindow>(loop, toolkit, connection, scale);
}

// A scale of zero or less, or one that is not a number, becomes 1, because LogicalPixels divides
// by it. The timer callback can run before Attach, hence its check of monitor_.
TX11MonitorWindow::TX11MonitorWindow(IEventLoop& loop, TToolkitOnDemand& toolkit,
                                     xcb_connection_t* connection, double scale)
    : loop_(loop), c_(connection), scale_(scale > 0 ? scale : 1.0),
      timers_(loop,
              [this](TimerId id) {
                  if (monitor_ != nullptr) {
                      monitor_->TimerFired(id);
                  }
                  // What the tick asked of the window system goes out once the loop is back.
                  FlushSoon();
              }),
      dialogs_(toolkit) {
    // The toolkit's group leader can be asked for only once the toolkit has made a window, so
    // joining waits for this call.
    dialogs_.SetToolkitWindowMade([this] { JoinToolkitGroup(); });
    Create();
}

// The watch and the posts go first, since their callbacks use this object. native_ was made on c_
// and goes before the connection closes, and the key state goes before the keymap and context it
// was built from.
TX11MonitorWindow::~TX11MonitorWindow() {
    loop_.Remove(watch_);
    loop_.Remove(flushPost_);
    loop_.Remove(paintPost_);
    native_.reset();
    xkb_state_unref(keyState_);
    xkb_keymap_unref(keymap_);
    xkb_context_unref(xkb_);
    xcb_disconnect(c_);
}

void TX11MonitorWindow::Create() {
    const xcb_setup_t* setup = xcb_get_setup(c_);
    screen_ = xcb_setup_roots_iterator(setup).data;
    pictureFormatFits_ = PictureFormatFits(setup, screen_);
    if (!pictureFormatFits_) {
        std::fprintf(stderr, "brennix: the X server's pixel format is not 32-bit true colour; "
                             "the monitor's window stays blank.\n");
    }
    // The server counts request length in units of 4 bytes: 65535 units are 262140 bytes. PutRows
    // sizes its bands by this.
    maxRequestBytes_ = xcb_get_maximum_request_length(c_) * 4;

    // The requests all go out before the first reply is waited for, so the names cost about one
    // round trip together instead of one apiece. A name without a reply leaves atom 0.
    xcb_intern_atom_cookie_t cookies[AtomCount];
    for (int i = 0; i < AtomCount; ++i) {
        cookies[i] = xcb_intern_atom(c_, 0, static_cast<std::uint16_t>(std::strlen(kAtomNames[i])),
                                     kAtomNames[i]);
    }
    for (int i = 0; i < AtomCount; ++i) {
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(c_, cookies[i], nullptr);
        atoms_[static_cast<std::size_t>(i)] = reply != nullptr ? reply->atom : xcb_atom_t{0};
        std::free(reply);
    }

    window_ = xcb_generate_id(c_);
    clientWidth_ = DevicePixels(kMinimumSize);
    clientHeight_ = DevicePixels(kMinimumSize);
    const std::uint32_t mask = XCB_CW_BACK_PIXEL | XCB_CW_BIT_GRAVITY | XCB_CW_EVENT_MASK;
    // The values must stand in the order of their mask bits: back pixel, bit gravity, event mask.
    // North-west bit gravity keeps the old picture at the upper left during a resize, where the
    // server would otherwise throw it away until the next Paint.
    const std::uint32_t values[] = {
        screen_->black_pixel, XCB_GRAVITY_NORTH_WEST,
        XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE |
            XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_KEY_RELEASE |
            XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
            XCB_EVENT_MASK_BUTTON_MOTION};
    xcb_create_window(c_, screen_->root_depth, window_, screen_->root, 0, 0,
                      static_cast<std::uint16_t>(clientWidth_),
                      static_cast<std::uint16_t>(clientHeight_), 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
                      screen_->root_visual, mask, values);
    gc_ = xcb_generate_id(c_);
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c_, gc_, window_, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    outer_ = {0, 0, kMinimumSize, kMinimumSize};

    // The names the desktop knows the program by, as for its other windows.
    static constexpr char kClass[] = "brennix\0brennix";
    // WM_CLASS is two strings, instance and class, each ended by a zero byte. sizeof gives 16,
    // twice 7 letters and a zero, so the last terminator is sent too; strlen would stop at 7.
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                        sizeof kClass, kClass);
    const xcb_atom_t protocols[] = {atoms_[WmDeleteWindow], atoms_[NetWmPing]};
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atoms_[WmProtocols], XCB_ATOM_ATOM, 32,
                        2, protocols);
    const std::uint32_t pid = static_cast<std::uint32_t>(getpid());
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atoms_[NetWmPid], XCB_ATOM_CARDINAL, 32,
                        1, &pid);
    // The buffer starts zeroed and its last byte is never offered to gethostname, so strlen finds
    // an end even when a long name is cut. The process id above means something to a window
    // manager only together with this machine name.
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) == 0) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLIENT_MACHINE,
                            XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(std::strlen(host)),
                            host);
    }
    WriteWmHints();
    WriteSizeHints();

    // The predicate reads visible_ when it is called, so its answer for the monitor's own window
    // follows Show and Hide; for other windows it is true.
    native_ = MakeX11NativeWindows(
        c_, [this](xcb_window_t window) { return window != window_ || visible_; });
    LoadKeymap();
    // The screens' answers are kept until the server tells they changed.
    if (const xcb_query_extension_reply_t* randr = xcb_get_extension_data(c_, &xcb_randr_id);
        randr != nullptr && randr->present != 0) {
        // Extension events are numbered from first_event, which the server chooses. HandleEvent
        // takes a randrEvent_ of 0 to mean that there is no such extension.
        randrEvent_ = randr->first_event;
        xcb_randr_select_input(c_, screen_->root,
                               XCB_RANDR_NOTIFY_MASK_SCREEN_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_CRTC_CHANGE |
                                   XCB_RANDR_NOTIFY_MASK_OUTPUT_CHANGE);
    }
    watch_ = loop_.WatchFd(xcb_get_file_descriptor(c_), IEventLoop::Readable,
                           [this](unsigned /*events*/) { ReadEvents(); });
    // Nothing else may send before the loop first sleeps, so the requests queued above go out now.
    xcb_flush(c_);
}

// The property is replaced as a whole, so the group has to be written again on each call or it
// would be lost. The input hint asks the window manager to give this window the keyboard.
void TX11MonitorWindow::WriteWmHints() {
    xcb_icccm_wm_hints_t hints{};
    xcb_icccm_wm_hints_set_input(&hints, 1);
    xcb_icccm_wm_hints_set_normal(&hints);
    if (groupLeader_ != XCB_WINDOW_NONE) {
        xcb_icccm_wm_hints_set_window_group(&hints, groupLeader_);
    }
    xcb_icccm_set_wm_hints(c_, window_, &hints);
}

// The toolkit's dialogs name its group leader as the window they belong to. Window managers
// keep such a dialog above the group and its keyboard focus in it, but only for windows of
// that group: the monitor joins it once the toolkit has made a window, which is when it has
// a leader at all.
void TX11MonitorWindow::JoinToolkitGroup() {
    IToolkit* toolkit = dialogs_.Toolkit().Loaded();
    if (groupLeader_ != XCB_WINDOW_NONE || toolkit == nullptr) {
        return;
    }
    groupLeader_ = toolkit->X11GroupLeader();
    // With no leader yet, groupLeader_ stays none, so the next call tries again. Once a leader is
    // found, the check at the top makes later calls do nothing.
    if (groupLeader_ == XCB_WINDOW_NONE) {
        return;
    }
    xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atoms_[WmClientLeader], XCB_ATOM_WINDOW,
                        32, 1, &groupLeader_);
    WriteWmHints();
    FlushSoon();
}

void TX11MonitorWindow::DestroyDialogs() {
    dialogs_.Destroy();
}

// Create calls this once, and HandleEvent again whenever the keyboard or its map changes. The
// extension is set up while xkb_ is null; later calls just build the keymap anew. On failure
// keyState_ may stay null, and HandleKey then drops the keys.
void TX11MonitorWindow::LoadKeymap() {
    if (xkb_ == nullptr) {
        std::uint16_t major = 0;
        std::uint16_t minor = 0;
        std::uint8_t error = 0;
        if (xkb_x11_setup_xkb_extension(
                c_, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, &major, &minor, &xkbEvent_, &error) == 0) {
            return; // no keyboard extension: keys are not understood
        }
        xkb_ = xkb_context_new(XKB_CONTEXT_NO_FLAGS);
        keyboard_ = xkb_x11_get_core_keyboard_device_id(c_);
        if (xkb_ == nullptr || keyboard_ < 0) {
            return;
        }
        const auto device = static_cast<xcb_xkb_device_spec_t>(keyboard_);
        // A held key repeats its presses but is released once, as the toolkit tells it.
        const std::uint32_t repeat = XCB_XKB_PER_CLIENT_FLAG_DETECTABLE_AUTO_REPEAT;
        // The answer is of no use here, but an unclaimed reply would stay in the connection's
        // memory, so it is discarded.
        xcb_discard_reply(c_,
                          xcb_xkb_per_client_flags(c_, device, repeat, repeat, 0, 0, 0).sequence);
        // A new keyboard or a changed map (xdotool changes it to type a missing key).
        const std::uint16_t events =
            XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
        const std::uint16_t maps =
            XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS | XCB_XKB_MAP_PART_MODIFIER_MAP;
        // These events are what brings HandleEvent back to LoadKeymap; without them keys would go
        // on being read by the map of the program's start.
        xcb_xkb_select_events(c_, device, events, 0, events, maps, maps, nullptr);
    }
    if (xkb_ == nullptr || keyboard_ < 0) {
        return;
    }
    // The new keymap is built before the old one is given up, so a failure here leaves the
    // previous map and state in use.
    xkb_keymap* keymap =
        xkb_x11_keymap_new_from_device(xkb_, c_, keyboard_, XKB_KEYMAP_COMPILE_NO_FLAGS);
    if (keymap == nullptr) {
        return;
    }
    xkb_state_unref(keyState_);
    xkb_keymap_unref(keymap_);
    keymap_ = keymap;
    // State made from the device starts with the modifiers and layout in force now. It can come
    // back null, which HandleKey checks.
    keyState_ = xkb_x11_state_new_from_device(keymap_, c_, keyboard_);
}

// Halves round away from zero: at scale 1.25, 10 becomes 12.5 and then 13, and -10 becomes -13.
int TX11MonitorWindow::DevicePixels(int logical) const {
    return static_cast<int>(std::lround(logical * scale_));
}

// Not an exact inverse of DevicePixels: at scale 1.5, 100 device pixels give 67 logical ones,
// which turn back into 101. That is why the client size is held in device pixels and not worked
// out from outer_.
int TX11MonitorWindow::LogicalPixels(int device) const {
    return static_cast<int>(std::lround(device / scale_));
}

// Until this is called monitor_ is null, and the event, timer and paint paths skip the monitor.
void TX11MonitorWindow::Attach(TForm1* monitor) {
    monitor_ = monitor;
    dialogs_.Attach(monitor);
}

void TX11MonitorWindow::FlushSoon() {
    if (flushPost_ != 0) {
        return;
    }
    // However many calls come in one turn of the loop, one flush is posted. The id is cleared
    // before Flush runs, because Flush handles events whose handlers may call FlushSoon again, and
    // that call must post anew.
    flushPost_ = loop_.Post([this] {
        flushPost_ = 0;
        Flush();
    });
}

void TX11MonitorWindow::Flush() {
    xcb_flush(c_);
    // Events read while a reply was waited for sit in the connection's queue, which the
    // descriptor no longer tells of.
    ReadEvents();
}

// Handles what is waiting until the queue is empty; each event is allocated by xcb and freed here
// after use. An empty queue and a broken connection both end the loop with null, so the error is
// asked for separately.
void TX11MonitorWindow::ReadEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        HandleEvent(event);
        std::free(event);
    }
    if (xcb_connection_has_error(c_) != 0) {
        // The display is gone, and the toolkit's connection with it: the program ends as
        // the toolkit ends it then, with status 1, the totals saved on the way out.
        std::fprintf(stderr, "brennix: the X11 connection broke: the display is gone.\n");
        std::exit(1);
    }
    // Handlers may have queued requests, such as the answer to a ping, and the loop may sleep
    // next.
    xcb_flush(c_);
}

void TX11MonitorWindow::HandleEvent(const xcb_generic_event_t* event) {
    X11NativeWindowsEvent(*native_, event);
    // The top bit marks an event another client sent and is masked off: 0xA1 becomes 33, a client
    // message. A window manager's own configure events are thus handled like the server's. Errors
    // arrive as type 0 and end in the default case.
    const std::uint8_t type = event->response_type & 0x7F;
    // Screen changes have a type of their own, while controller and output changes share
    // XCB_RANDR_NOTIFY. What changed makes no difference: the same handler is called.
    if (randrEvent_ != 0 && (type == randrEvent_ + XCB_RANDR_SCREEN_CHANGE_NOTIFY ||
                             type == randrEvent_ + XCB_RANDR_NOTIFY)) {
        if (screenChanged_) {
            screenChanged_();
        }
        return;
    }
    if (xkbEvent_ != 0 && type == xkbEvent_) {
        // The keyboard extension uses one event type for all its events and tells the kind in the
        // second byte.
        const std::uint8_t xkbType = reinterpret_cast<const std::uint8_t*>(event)[1];
        if (xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkbType == XCB_XKB_MAP_NOTIFY) {
            LoadKeymap();
        }
        return;
    }
    switch (type) {
    case XCB_EXPOSE: {
        const auto* expose = reinterpret_cast<const xcb_expose_event_t*>(event);
        // count is how many expose events still follow. Paint draws the whole picture, so the last
        // one of a series is enough.
        if (expose->window == window_ && expose->count == 0) {
            Paint();
        }
        break;
    }
    case XCB_CONFIGURE_NOTIFY: {
        const auto* configure = reinterpret_cast<const xcb_configure_notify_event_t*>(event);
        // The event's own position is left aside, since for a window inside a frame it can be
        // relative to that frame; Configured asks the server for the place on the root instead.
        if (configure->window == window_) {
            Configured(configure->width, configure->height);
        }
        break;
    }
    case XCB_REPARENT_NOTIFY:
        // The window manager has put the window into a frame or taken it out, so both the extents
        // and the position on the root may differ now.
        if (reinterpret_cast<const xcb_reparent_notify_event_t*>(event)->window == window_) {
            ReadFrame();
            ReadOuterBounds();
        }
        break;
    case XCB_MAP_NOTIFY:
        // The frame may have been told by the time the window is mapped, so bounds that were
        // waiting for it get their chance here as well.
        if (reinterpret_cast<const xcb_map_notify_event_t*>(event)->window == window_) {
            ReadFrame();
            ReadOuterBounds();
            ApplyBoundsAwaitingFrame();
        }
        break;
    case XCB_PROPERTY_NOTIFY: {
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Property changes carry the server's time even without input, which keeps lastTime_ fresh
        // for Activate.
        lastTime_ = notify->time;
        if (notify->window == window_ && notify->atom == atoms_[NetFrameExtents]) {
            ReadFrame();
            ReadOuterBounds();
            ApplyBoundsAwaitingFrame();
        }
        break;
    }
    case XCB_CLIENT_MESSAGE: {
        const auto* message = reinterpret_cast<const xcb_client_message_event_t*>(event);
        if (message->window != window_ || message->type != atoms_[WmProtocols]) {
            break;
        }
        if (message->data.data32[0] == atoms_[WmDeleteWindow]) {
            Close();
        } else if (message->data.data32[0] == atoms_[NetWmPing]) {
            // The window manager checks that the program still answers: the same message goes back
            // with its window field set to the root. Without it the window could be taken for
            // hung.
            xcb_client_message_event_t pong = *message;
            pong.window = screen_->root;
            xcb_send_event(c_, 0, screen_->root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY |
                               XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                           reinterpret_cast<const char*>(&pong));
        }
        break;
    }
    case XCB_KEY_PRESS:
    case XCB_KEY_RELEASE:
        // Press and release events have the same layout, so one cast serves both.
        HandleKey(reinterpret_cast<const xcb_key_press_event_t*>(event), type == XCB_KEY_PRESS);
        break;
    case XCB_BUTTON_PRESS:
        HandleButton(reinterpret_cast<const xcb_button_press_event_t*>(event));
        break;
    case XCB_BUTTON_RELEASE: {
        const auto* release = reinterpret_cast<const xcb_button_release_event_t*>(event);
        lastTime_ = release->time;
        // The wheel's buttons are no clicks.
        if (release->detail <= 3 && monitor_ != nullptr) {
            monitor_->FormMouseUp();
        }
        break;
    }
    case XCB_MOTION_NOTIFY: {
        const auto* motion = reinterpret_cast<const xcb_motion_notify_event_t*>(event);
        lastTime_ = motion->time;
        if (monitor_ != nullptr) {
            // The window selects motion with a button held, not plain motion, so moves without a
            // button are not reported. The state tells whether the held button is the left one.
            monitor_->FormMouseMove((motion->state & XCB_BUTTON_MASK_1) != 0,
                                    LogicalPixels(motion->event_x), LogicalPixels(motion->event_y));
        }
        break;
    }
    case XCB_FOCUS_IN:
    case XCB_FOCUS_OUT: {
        const auto* focus = reinterpret_cast<const xcb_focus_in_event_t*>(event);
        // A menu's grab takes the keyboard for a while without taking it from the window.
        if (focus->event != window_ || focus->mode == XCB_NOTIFY_MODE_GRAB ||
            focus->mode == XCB_NOTIFY_MODE_UNGRAB || focus->detail == XCB_NOTIFY_DETAIL_POINTER ||
            focus->detail == XCB_NOTIFY_DETAIL_INFERIOR) {
            break;
        }
        const bool in = type == XCB_FOCUS_IN;
        // Telling just the changes keeps FormActivate and FormDeactivate in turn when the server
        // reports the same direction twice. Before Attach active_ stays as it is.
        if (in != active_ && monitor_ != nullptr) {
            active_ = in;
            if (in) {
                monitor_->FormActivate();
            } else {
                monitor_->FormDeactivate();
            }
        }
        break;
    }
    default:
        break;
    }
}

void TX11MonitorWindow::HandleKey(const xcb_key_press_event_t* event, bool pressed) {
    lastTime_ = event->time;
    // keyState_ is null when the keyboard extension or the keymap could not be had.
    if (monitor_ == nullptr || keyState_ == nullptr) {
        return;
    }
    // The keysym at the level the event's modifiers and group choose.
    xkb_state_update_mask(keyState_, event->state & 0xFF, 0, 0, 0, 0, (event->state >> 13) & 3);
    // The low 8 bits of state are the modifiers, and bits 13 and 14 the layout group: 0x2001 is
    // Shift in group 1, the second layout. A key that gives no symbol, or several, yields keysym
    // 0.
    const xkb_keysym_t keysym = xkb_state_key_get_one_sym(keyState_, event->detail);
    const brennix::KeyOfKeysym key = brennix::CommandKeyOfKeysym(keysym);
    // X tells the state as it was just before the event, so the press of Shift itself comes
    // without kShift and its release with it.
    const unsigned modifiers = ModifiersOfState(event->state);
    if (pressed) {
        monitor_->KeyPressed(key.key, key.virtualKey, modifiers);
    } else {
        monitor_->KeyReleased(key.key, key.virtualKey, modifiers);
    }
}

void TX11MonitorWindow::HandleButton(const xcb_button_press_event_t* event) {
    lastTime_ = event->time;
    // Buttons above 3, the wheel among them, are no clicks and do not disturb a double click under
    // way.
    if (monitor_ == nullptr || event->detail > 3) {
        return;
    }
    const int x = LogicalPixels(event->event_x);
    const int y = LogicalPixels(event->event_y);
    if (event->detail == XCB_BUTTON_INDEX_1) {
        // The limits are inclusive: 400 ms and 4 logical pixels still count. The time difference
        // is unsigned and survives the server clock's wrap: from 0xFFFFFFF0 to 0x10 is 32 ms.
        const bool second = leftPressSeen_ && event->time - lastLeftPress_ <= kDoubleClickMs &&
                            std::abs(x - lastPressX_) <= kDoubleClickDistance &&
                            std::abs(y - lastPressY_) <= kDoubleClickDistance;
        // The second press is told as a plain press too, before ScrDblClick.
        monitor_->FormMouseDown(true, x, y);
        if (second) {
            leftPressSeen_ = false; // a third press starts anew
            monitor_->ScrDblClick();
            return;
        }
        leftPressSeen_ = true;
        lastLeftPress_ = event->time;
        lastPressX_ = x;
        lastPressY_ = y;
        return;
    }
    monitor_->FormMouseDown(false, x, y);
    if (event->detail == XCB_BUTTON_INDEX_3) {
        // The press holds the pointer for this connection; the menu, on the toolkit's
        // connection, takes it only once it is given up.
        xcb_ungrab_pointer(c_, event->time);
        // The reply itself is not used; waiting for it makes sure the server has carried out the
        // ungrab. Requests on different connections have no fixed order, so otherwise the menu
        // could ask for the pointer while it is still held here.
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        // The menu is placed on the screen, so it gets root coordinates, unlike the presses above,
        // which are relative to the window.
        monitor_->ContextMenu(LogicalPixels(event->root_x), LogicalPixels(event->root_y));
    }
}

// The client size is stored first because ReadOuterBounds builds the outer bounds from it. Waiting
// bounds may change the size once more, so TellSize comes last and does nothing if SetOuterBounds
// has already told it.
void TX11MonitorWindow::Configured(int width, int height) {
    clientWidth_ = width;
    clientHeight_ = height;
    ReadOuterBounds();
    ApplyBoundsAwaitingFrame();
    TellSize();
}

void TX11MonitorWindow::ReadFrame() {
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c_, xcb_get_property(c_, 0, window_, atoms_[NetFrameExtents], XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    // The property is left, right, top and bottom, four 32-bit values, hence 16 bytes; anything
    // else, an absent property included, leaves knownFrame_ untouched.
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        // The last frame told stays known while the window manager takes it away and back.
        const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        const auto logical = [this](std::uint32_t pixels) {
            return LogicalPixels(static_cast<int>(pixels));
        };
        knownFrame_ = FrameExtents{logical(e[0]), logical(e[1]), logical(e[2]), logical(e[3])};
    }
    std::free(reply);
}

// Asks where the window's own corner lies on the root, which holds whether or not a frame is
// around it, and adds the known frame. This waits for the server; without a reply the old bounds
// stay.
void TX11MonitorWindow::ReadOuterBounds() {
    xcb_translate_coordinates_reply_t* at = xcb_translate_coordinates_reply(
        c_, xcb_translate_coordinates(c_, window_, screen_->root, 0, 0), nullptr);
    if (at == nullptr) {
        return;
    }
    const WindowBounds client{LogicalPixels(at->dst_x), LogicalPixels(at->dst_y),
                              LogicalPixels(clientWidth_), LogicalPixels(clientHeight_)};
    std::free(at);
    outer_ = OuterOfClient(client, knownFrame_);
}

// The monitor hears of a size once, in device pixels along with the scale. While no monitor is
// attached the told size is not updated, so the first call after Attach still reports it.
void TX11MonitorWindow::TellSize() {
    if (monitor_ == nullptr || (clientWidth_ == toldWidth_ && clientHeight_ == toldHeight_)) {
        return;
    }
    toldWidth_ = clientWidth_;
    toldHeight_ = clientHeight_;
    monitor_->FormResize(clientWidth_, clientHeight_, scale_);
}

void TX11MonitorWindow::SetOuterBounds(const WindowBounds& bounds) {
    WindowBounds client = ClientOfOuter(bounds, knownFrame_);
    // SetMaximumSize never lets the upper limit fall below kMinimumSize, as std::clamp needs. A
    // client height of -10, from bounds smaller than the frame, becomes 8, and outer_ is then
    // worked out from the clamped size.
    client.width = std::clamp(client.width, kMinimumSize, maxWidth_);
    client.height = std::clamp(client.height, kMinimumSize, maxHeight_);
    clientWidth_ = DevicePixels(client.width);
    clientHeight_ = DevicePixels(client.height);
    outer_ = OuterOfClient(client, knownFrame_);
    // With a frame known, the corner is exactly the one asked for. Without one, the bounds are
    // laid on the bare window for now and kept, so that ApplyBoundsAwaitingFrame can redo this
    // once the frame is told.
    if (knownFrame_) {
        outer_.left = bounds.left;
        outer_.top = bounds.top;
        boundsAwaitingFrame_.reset();
    } else {
        boundsAwaitingFrame_ = bounds;
    }
    Place(outer_.left, outer_.top, true);
    // The monitor draws for the new size at once; the configure event that follows with the same
    // size tells nothing more.
    TellSize();
}

// With a frame known, the frame's corner goes to (left, top) (north-west gravity); without
// one, the window itself does (static gravity), and its own bounds are the ones kept.
void TX11MonitorWindow::Place(int left, int top, bool resize) {
    // Set before WriteSizeHints, which leaves the position out of the hints until the window has
    // been placed.
    positioned_ = true;
    WriteSizeHints();
    // The order is that of the mask bits, x, y, width, height; without resize the last two are not
    // read. Negative places travel as two's complement, -10 as 0xFFFFFFF6, and the server reads
    // them back as signed.
    const std::uint32_t values[] = {static_cast<std::uint32_t>(DevicePixels(left)),
                                    static_cast<std::uint32_t>(DevicePixels(top)),
                                    static_cast<std::uint32_t>(clientWidth_),
                                    static_cast<std::uint32_t>(clientHeight_)};
    std::uint16_t mask = XCB_CONFIG_WINDOW_X | XCB_CONFIG_WINDOW_Y;
    if (resize) {
        mask |= XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT;
    }
    xcb_configure_window(c_, window_, mask, values);
    FlushSoon();
}

void TX11MonitorWindow::ApplyBoundsAwaitingFrame() {
    if (boundsAwaitingFrame_ && visible_ && knownFrame_) {
        // A copy, because SetOuterBounds takes a reference and empties boundsAwaitingFrame_ on the
        // way. As the frame is known by now, it does empty it, so the bounds are applied once.
        const auto bounds = *boundsAwaitingFrame_;
        SetOuterBounds(bounds);
    }
}

void TX11MonitorWindow::MoveTo(int left, int top) {
    boundsAwaitingFrame_.reset(); // the window has been moved on from there
    outer_.left = left;
    outer_.top = top;
    // The size is left out of the request, so a move does not undo a resize still under way at the
    // window manager.
    Place(left, top, false);
}

void TX11MonitorWindow::SetMaximumSize(int width, int height) {
    maxWidth_ = std::max(width, kMinimumSize);
    maxHeight_ = std::max(height, kMinimumSize);
    // The limits are told before the window shrinks. A larger maximum leaves the size as it is; it
    // just allows growth.
    WriteSizeHints();
    const int clientWidth = std::min(clientWidth_, DevicePixels(maxWidth_));
    const int clientHeight = std::min(clientHeight_, DevicePixels(maxHeight_));
    if (clientWidth != clientWidth_ || clientHeight != clientHeight_) {
        // At scale 1.25 a width of 500 device pixels under a new maximum of 320 logical ones drops
        // to 400, and outer_ loses 100 / 1.25 = 80.
        outer_.width -= LogicalPixels(clientWidth_ - clientWidth);
        outer_.height -= LogicalPixels(clientHeight_ - clientHeight);
        clientWidth_ = clientWidth;
        clientHeight_ = clientHeight;
        const std::uint32_t values[] = {static_cast<std::uint32_t>(clientWidth_),
                                        static_cast<std::uint32_t>(clientHeight_)};
        xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_WIDTH | XCB_CONFIG_WINDOW_HEIGHT,
                             values);
        TellSize();
    }
    FlushSoon();
}

// Writes the whole property anew from the current limits, frame and place, so those must be up to
// date before the call. The gravity tells the window manager whether a requested position means
// the frame's corner or the window's own, and has to agree with what Place sends.
void TX11MonitorWindow::WriteSizeHints() {
    xcb_size_hints_t hints{};
    xcb_icccm_size_hints_set_min_size(&hints, DevicePixels(kMinimumSize),
                                      DevicePixels(kMinimumSize));
    xcb_icccm_size_hints_set_max_size(&hints, DevicePixels(maxWidth_), DevicePixels(maxHeight_));
    xcb_icccm_size_hints_set_win_gravity(&hints,
                                         knownFrame_ ? XCB_GRAVITY_NORTH_WEST : XCB_GRAVITY_STATIC);
    // Before the first placement no position is named, which leaves the choice to the window
    // manager. The 0 marks place and size as the program's, not the user's.
    if (positioned_) {
        xcb_icccm_size_hints_set_position(&hints, 0, DevicePixels(outer_.left),
                                          DevicePixels(outer_.top));
        xcb_icccm_size_hints_set_size(&hints, 0, clientWidth_, clientHeight_);
    }
    xcb_icccm_set_wm_normal_hints(c_, window_, &hints);
}

void TX11MonitorWindow::SetFramelessBeforeShow(bool frameless) {
    // After the first map the call is ignored, and the frame stays as it was then.
    if (mappedOnce_) {
        return;
    }
    frameless_ = frameless;
    if (frameless) {
        // The leading 2 says that just the decorations field, the third value, is to be heeded.
        const std::uint32_t motif[5] = {2, 0, 0, 0, 0}; // decorations: none
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atoms_[MotifHints],
                            atoms_[MotifHints], 32, 5, motif);
    } else {
        xcb_delete_property(c_, window_, atoms_[MotifHints]);
    }
    FlushSoon();
}

void TX11MonitorWindow::SetTitle(std::string_view title) {
    // Older window managers read WM_NAME and newer ones _NET_WM_NAME; both get the same UTF-8
    // bytes. The length goes along, so title needs no terminating zero.
    for (const xcb_atom_t property : {xcb_atom_t{XCB_ATOM_WM_NAME}, atoms_[NetWmName]}) {
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, property, atoms_[Utf8String], 8,
                            static_cast<std::uint32_t>(title.size()), title.data());
    }
    FlushSoon();
}

void TX11MonitorWindow::Show(bool activate) {
    if (visible_) {
        if (activate) {
            Activate();
        }
        return;
    }
    // A user time of 0 asks the window manager not to give the window the keyboard.
    if (activate) {
        // Removes the 0 that an earlier Show without activation may have left, which would go on
        // refusing the keyboard.
        xcb_delete_property(c_, window_, atoms_[NetWmUserTime]);
    } else {
        const std::uint32_t notFocused = 0;
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, atoms_[NetWmUserTime],
                            XCB_ATOM_CARDINAL, 32, 1, &notFocused);
    }
    // Window managers read the hints when the window asks to be mapped, so they are brought up to
    // date first.
    WriteSizeHints();
    // Paint does nothing while visible_ is false, so it is set before the map request and the
    // repaint.
    visible_ = true;
    mappedOnce_ = true;
    xcb_map_window(c_, window_);
    xcb_flush(c_);
    Invalidate();
}

void TX11MonitorWindow::Hide() {
    if (!visible_) {
        return;
    }
    // A Paint already posted finds this false and draws nothing.
    visible_ = false;
    xcb_unmap_window(c_, window_);
    // ICCCM's withdrawal: the root is told as well.
    xcb_unmap_notify_event_t unmap{};
    unmap.response_type = XCB_UNMAP_NOTIFY;
    unmap.event = screen_->root;
    unmap.window = window_;
    xcb_send_event(c_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&unmap));
    xcb_flush(c_);
}

void TX11MonitorWindow::Raise() {
    const std::uint32_t above = XCB_STACK_MODE_ABOVE;
    // Under a window manager this is a request that it may carry out its own way, often by raising
    // the frame.
    xcb_configure_window(c_, window_, XCB_CONFIG_WINDOW_STACK_MODE, &above);
    FlushSoon();
}

// Does not take the focus itself but asks the window manager for it. The time of the last event
// lets it judge whether the user has turned to another window since.
void TX11MonitorWindow::Activate() {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window_;
    message.type = atoms_[NetActiveWindow];
    message.data.data32[0] = 1; // from an application
    message.data.data32[1] = lastTime_;
    xcb_send_event(c_, 0, screen_->root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    FlushSoon();
}

void TX11MonitorWindow::Close() {
    if (closing_) {
        return;
    }
    // Set before FormClose, so that a Close from inside it, or a second click on the close button,
    // returns at once. The window is hidden even with no monitor attached.
    closing_ = true;
    if (monitor_ != nullptr) {
        monitor_->FormClose();
    }
    Hide();
}

void TX11MonitorWindow::Quit() {
    dialogs_.Quit();
}

void TX11MonitorWindow::PopupMenu(ScreenPoint at, bool wait) {
    // The menu comes over the toolkit's connection, so what is queued here goes out first; the
    // server then knows the window's latest state. Flush also handles waiting events, so the
    // monitor may be called before the menu opens.
    Flush();
    dialogs_.PopupMenu(at, wait);
}

// Waits for the server's answer; events that arrive meanwhile stay queued until the next
// ReadEvents. Without a reply the default point is returned.
ScreenPoint TX11MonitorWindow::CursorPosition() const {
    xcb_query_pointer_reply_t* pointer =
        xcb_query_pointer_reply(c_, xcb_query_pointer(c_, screen_->root), nullptr);
    ScreenPoint at;
    if (pointer != nullptr) {
        at = {LogicalPixels(pointer->root_x), LogicalPixels(pointer->root_y)};
    }
    std::free(pointer);
    return at;
}

void TX11MonitorWindow::ProcessPendingEvents() {
    Flush();
    dialogs_.ProcessPendingEvents();
    // The toolkit's handlers may have queued requests or left events on this connection, so it is
    // served again after them.
    Flush();
}

void TX11MonitorWindow::Invalidate() {
    if (paintPost_ != 0) {
        return;
    }
    // Several calls before the loop is back give one repaint. The id is cleared first, so an
    // Invalidate made during Paint posts another.
    paintPost_ = loop_.Post([this] {
        paintPost_ = 0;
        Paint();
    });
}

void TX11MonitorWindow::Paint() {
    // Nothing is put off here: a paint skipped for want of a picture or a shown window is made up
    // by a later Invalidate or expose event.
    if (!visible_ || monitor_ == nullptr || !monitor_->bdrawn || !pictureFormatFits_) {
        return;
    }
    const TPixelImage& display = monitor_->Display;
    if (display.IsNull()) {
        return;
    }
    // Picture and window can differ in size for a moment during a resize; the part they share is
    // drawn.
    const int width = std::min(display.Width(), clientWidth_);
    const int height = std::min(display.Height(), clientHeight_);
    if (width <= 0 || height <= 0) {
        return;
    }
    // From here on the stride counts 32-bit pixels, not bytes.
    const int stride = display.BytesPerLine() / 4;
    const auto* pixels = reinterpret_cast<const std::uint32_t*>(display.Bits());
    // An X image request takes its rows packed, with no stride, so a picture 300 wide in a window
    // 280 wide must be copied row by row first. Otherwise the picture's own memory is sent.
    if (monitor_->BlinkInverted() || stride != width) {
        // Only while blinking, or while the picture is wider than the window for a moment.
        inverted_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        // The flip turns the three colour bytes and leaves the top one: 0x00102030 becomes
        // 0x00EFDFCF. With 0 the loop is a plain copy.
        const std::uint32_t flip = monitor_->BlinkInverted() ? 0x00FFFFFFu : 0u;
        for (int y = 0; y < height; ++y) {
            const std::uint32_t* row = pixels + static_cast<std::size_t>(y) * stride;
            std::uint32_t* out = inverted_.data() + static_cast<std::size_t>(y) * width;
            for (int x = 0; x < width; ++x) {
                out[x] = row[x] ^ flip;
            }
        }
        PutRows(inverted_.data(), width, height, width);
    } else {
        PutRows(pixels, width, height, stride);
    }
    xcb_flush(c_);
    if (firstFrame_) {
        // The handler is taken out before the call, so it runs once and may itself set a new one.
        // A moved-from function has no certain state, hence the explicit null.
        auto handler = std::move(firstFrame_);
        firstFrame_ = nullptr;
        handler();
    }
}

void TX11MonitorWindow::PutRows(const std::uint32_t* pixels, int width, int height,
                                int stridePixels) {
    // A request holds at most the server's longest request: taller pictures go in bands.
    const std::uint32_t rowBytes = static_cast<std::uint32_t>(width) * 4;
    // The 64 bytes leave room for the request's header. With 262140 bytes and a width of 400, a
    // row takes 1600 bytes and a band 163 rows, so a height of 400 goes as 163, 163 and 74. At
    // least one row a band keeps the loop moving.
    const int band =
        static_cast<int>(std::max<std::uint32_t>((maxRequestBytes_ - 64) / rowBytes, 1));
    for (int top = 0; top < height; top += band) {
        const int rows = std::min(band, height - top);
        // A band is read as one unbroken block, so stridePixels has to equal width; both calls in
        // Paint see to that.
        xcb_put_image(c_, XCB_IMAGE_FORMAT_Z_PIXMAP, window_, gc_,
                      static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(rows), 0,
                      static_cast<std::int16_t>(top), 0, screen_->root_depth,
                      rowBytes * static_cast<std::uint32_t>(rows),
                      reinterpret_cast<const std::uint8_t*>(pixels + static_cast<std::size_t>(top) *
                                                                         stridePixels));
    }
}

// This and the calls below work on the given window, the monitor's or another's, and leave sending
// to FlushSoon, so a run of style changes goes out together.
void TX11MonitorWindow::SetStyle(WindowHandle window, std::uint32_t style) {
    native_->SetStyle(window, style);
    FlushSoon();
}

void TX11MonitorWindow::SetExStyle(WindowHandle window, std::uint32_t exStyle) {
    native_->SetExStyle(window, exStyle);
    FlushSoon();
}

std::uint32_t TX11MonitorWindow::ExStyle(WindowHandle window) {
    const std::uint32_t exStyle = native_->ExStyle(window);
    // A query needs this too: waiting for a reply can pull events into the connection's queue, and
    // the posted Flush is what reads them there.
    FlushSoon();
    return exStyle;
}

void TX11MonitorWindow::SetLayeredAttributes(WindowHandle window,
                                             const LayeredAttributes& layered) {
    native_->SetLayeredAttributes(window, layered);
    FlushSoon();
}

void TX11MonitorWindow::SetTopmost(WindowHandle window, bool topmost) {
    native_->SetTopmost(window, topmost);
    FlushSoon();
}

void TX11MonitorWindow::SetTaskbarButton(WindowHandle window, bool shown) {
    native_->SetTaskbarButton(window, shown);
    FlushSoon();
}

void TX11MonitorWindow::PictureShown(WindowHandle window, const PixelRows& picture) {
    native_->PictureShown(window, picture);
    FlushSoon();
}

WindowHandle TX11MonitorWindow::FindTopLevelWindow(std::string_view title) {
    const WindowHandle found = native_->FindTopLevelWindow(title);
    // As after ExStyle, events taken in during the search are handled once the loop is back, not
    // inside this call.
    FlushSoon();
    return found;
}

} // namespace brennix
