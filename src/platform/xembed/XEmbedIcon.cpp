/*
 * Keeps an icon window docked in the system tray over its own X connection, and shows tips and
 * messages beside it. Show makes the window and Dock asks the tray manager to take it; Events
 * repeats both when a manager goes or a new one announces itself. The event loop calls Events when
 * the connection turns readable, and Flush calls it after requests that waited for replies. Clicks
 * pass through presses_ and reach onEvent later, as posted calls. A window_ of 0 means there is no
 * icon, and the painting and tip methods then do nothing.
 */
#include "platform/xembed/XEmbedIcon.h"

#include "platform/TrayPicture.h"
#include "platform/xembed/TipWindow.h"

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace brennix {

namespace {

// These index both the names array in the constructor and atoms_, so the order here and there has
// to match; kCount gives the size of both.
enum Atom : std::size_t {
    kTraySelection,
    kOpcode,
    kManager,
    kXEmbedInfo,
    kNetWmName,
    kUtf8,
    kCount
};

constexpr std::uint32_t kRequestDock = 0;
constexpr std::uint32_t kXEmbedMapped = 1;
// As long as a toolkit waits before it shows a tip.
constexpr std::chrono::milliseconds kTipDelay{700};
// Long enough to be read by someone who looks up a little later.
constexpr std::chrono::milliseconds kMessageShown{20000};

} // namespace

// Returns nullptr when DISPLAY is unset or empty or the server cannot be reached. xcb hands out a
// connection object even on failure, so that one has to be disconnected too. On success the new
// object owns the connection, while the loop is only referenced and has to outlive it.
std::unique_ptr<TXEmbedIcon> TXEmbedIcon::Connect(IEventLoop& loop) {
    const char* display = std::getenv("DISPLAY");
    if (display == nullptr || *display == 0) {
        return nullptr;
    }
    int screen = 0;
    xcb_connection_t* connection = xcb_connect(display, &screen);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::unique_ptr<TXEmbedIcon>(new TXEmbedIcon(loop, connection, screen));
}

TXEmbedIcon::TXEmbedIcon(IEventLoop& loop, xcb_connection_t* connection, int screen)
    : loop_(loop), connection_(connection), screenNumber_(screen) {
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screen && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    root_ = it.data->root;
    visual_ = it.data->root_visual;
    // The picture is put as 32-bit pixels of a 24-bit visual, lowest byte first.
    const xcb_setup_t* setup = xcb_get_setup(connection_);
    bool format = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem > 0; xcb_format_next(&f)) {
        format = format || (f.data->depth == 24 && f.data->bits_per_pixel == 32);
    }
    // When this is false the window still docks and reports clicks, but neither the picture nor a
    // tip is painted.
    canDraw_ =
        format && it.data->root_depth == 24 && setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;

    const std::string selection = "_NET_SYSTEM_TRAY_S" + std::to_string(screen);
    const char* names[kCount] = {selection.c_str(), "_NET_SYSTEM_TRAY_OPCODE",
                                 "MANAGER",         "_XEMBED_INFO",
                                 "_NET_WM_NAME",    "UTF8_STRING"};
    xcb_intern_atom_cookie_t cookies[kCount];
    // All the requests go out before the first reply is awaited, so the atoms cost about one round
    // trip instead of one each.
    for (std::size_t i = 0; i < kCount; ++i) {
        cookies[i] = xcb_intern_atom(connection_, 0,
                                     static_cast<std::uint16_t>(std::strlen(names[i])), names[i]);
    }
    // An atom whose reply fails stays XCB_ATOM_NONE.
    atoms_.assign(kCount, XCB_ATOM_NONE);
    for (std::size_t i = 0; i < kCount; ++i) {
        if (auto* reply = xcb_intern_atom_reply(connection_, cookies[i], nullptr)) {
            atoms_[i] = reply->atom;
            std::free(reply);
        }
    }
    // A tray manager that starts announces itself to the root window's structure listeners.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(connection_, root_, XCB_CW_EVENT_MASK, &mask);
    watch_ = loop_.WatchFd(xcb_get_file_descriptor(connection_), IEventLoop::Readable,
                           [this](unsigned) { Events(); });
    Flush();
}

// Posted calls, the timer and the watch all capture this object, so they are withdrawn first. The
// tip window, the icon window and the graphics context send requests when they go, so they have to
// be released before the disconnect.
TXEmbedIcon::~TXEmbedIcon() {
    for (const auto id : posted_) {
        loop_.Remove(id);
    }
    loop_.Remove(tipTimer_);
    loop_.Remove(watch_);
    tipWindow_.reset();
    DropWindow();
    if (gc_ != 0) {
        xcb_free_gc(connection_, gc_);
    }
    xcb_flush(connection_);
    xcb_disconnect(connection_);
}

// Events can redraw, hide the tip or replace the window before this returns, so callers use it as
// their last step. The handlers inside Events do not call it, which keeps the two from nesting.
void TXEmbedIcon::Flush() {
    xcb_flush(connection_);
    // Replies waited for may have brought events along, which the descriptor no longer shows.
    Events();
}

// The window is made even when no tray manager is running; it then stays unmapped until one
// announces itself. Calling this again while the window exists makes no second one.
void TXEmbedIcon::Show() {
    shown_ = true;
    if (window_ == 0) {
        MakeWindow();
        Dock();
    }
    Flush();
}

void TXEmbedIcon::Hide() {
    // Cleared first, so that a manager's announcement handled during Flush does not bring the icon
    // back.
    shown_ = false;
    HideTip();
    DropWindow();
    Flush();
}

void TXEmbedIcon::MakeWindow() {
    window_ = xcb_generate_id(connection_);
    const std::uint32_t values[] = {
        XCB_BACK_PIXMAP_NONE, XCB_EVENT_MASK_EXPOSURE | XCB_EVENT_MASK_STRUCTURE_NOTIFY |
                                  XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE |
                                  XCB_EVENT_MASK_ENTER_WINDOW | XCB_EVENT_MASK_LEAVE_WINDOW};
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, root_, 0, 0, ITray::kSize,
                      ITray::kSize, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT, visual_,
                      XCB_CW_BACK_PIXMAP | XCB_CW_EVENT_MASK, values);
    // Back to the starting size, since an earlier window may have been resized by its tray; Draw
    // scales the picture to these values.
    width_ = height_ = ITray::kSize;
    static constexpr char kClass[] = "brennix\0brennix";
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_CLASS,
                        XCB_ATOM_STRING, 8, sizeof kClass, kClass);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 7, "brennix");
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atoms_[kNetWmName],
                        atoms_[kUtf8], 8, 7, "brennix");
    // Version 0; the embedder maps the window.
    const std::uint32_t info[] = {0, kXEmbedMapped};
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, atoms_[kXEmbedInfo],
                        atoms_[kXEmbedInfo], 32, 2, info);
}

void TXEmbedIcon::DropWindow() {
    if (window_ != 0) {
        xcb_destroy_window(connection_, window_);
        // The zero tells Show to make a new window and keeps Draw and ShowTip from using the
        // destroyed one.
        window_ = 0;
    }
}

void TXEmbedIcon::Dock() {
    // Reset before asking, so that a failed reply counts as having no manager.
    manager_ = 0;
    auto* reply = xcb_get_selection_owner_reply(
        connection_, xcb_get_selection_owner(connection_, atoms_[kTraySelection]), nullptr);
    if (reply != nullptr) {
        manager_ = reply->owner;
        std::free(reply);
    }
    if (manager_ == 0 || window_ == 0) {
        return; // the manager's announcement brings us back
    }
    // Told when the manager goes, to wait for the next one.
    const std::uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    // Without this the DestroyNotify that Events compares with manager_ would never arrive.
    xcb_change_window_attributes(connection_, manager_, XCB_CW_EVENT_MASK, &mask);
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = manager_;
    message.type = atoms_[kOpcode];
    message.data.data32[0] = XCB_CURRENT_TIME;
    message.data.data32[1] = kRequestDock;
    // Names the window the manager is to take in, so MakeWindow has to run before Dock.
    message.data.data32[2] = window_;
    xcb_send_event(connection_, 0, manager_, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
}

// Expects kSize * kSize pixels and copies them, so the caller may drop its buffer. Without a
// window the picture is simply kept, and a later expose event paints it.
void TXEmbedIcon::SetPicture(const std::uint32_t* pixels) {
    picture_.assign(pixels, pixels + ITray::kSize * ITray::kSize);
    Draw();
    xcb_flush(connection_);
}

// A tip on display is replaced at once, but a message is left alone; the new text then appears the
// next time the pointer rests on the icon.
void TXEmbedIcon::SetTip(const std::string& tip) {
    tip_ = tip;
    if (tipWindow_ && tipWindow_->Visible() && !messageShown_) {
        ShowTip(tip_, std::chrono::milliseconds(0));
    }
}

void TXEmbedIcon::ShowMessage(const std::string& text) {
    if (window_ == 0) {
        return;
    }
    // While this is set, the pointer entering or leaving and SetTip do not touch the message.
    // HideTip clears it, when the time runs out or on a click.
    messageShown_ = true;
    ShowTip(text, kMessageShown);
}

void TXEmbedIcon::Draw() {
    if (window_ == 0 || !canDraw_ || picture_.empty()) {
        return;
    }
    if (!gc_) {
        // Made once on the root window, not on the icon's own, so it stays usable when DropWindow
        // and MakeWindow replace the icon. It fits both because canDraw_ requires a root depth of
        // 24, which the icon window copies.
        gc_ = xcb_generate_id(connection_);
        xcb_create_gc(connection_, gc_, root_, 0, nullptr);
    }
    // The picture is kept at kSize and scaled from there each time, so repeated resizing does not
    // add up losses.
    const std::vector<std::uint32_t> scaled =
        width_ == ITray::kSize && height_ == ITray::kSize
            ? picture_
            : ScalePicture(picture_.data(), ITray::kSize, ITray::kSize, width_, height_);
    PutPixels(connection_, window_, gc_, scaled.data(), width_, height_);
}

// Places the tip beside the icon. A forHow of zero sets no time limit: the tip then stays until
// the pointer leaves, a click comes or something else hides it.
void TXEmbedIcon::ShowTip(const std::string& text, std::chrono::milliseconds forHow) {
    if (window_ == 0 || !canDraw_ || text.empty()) {
        return;
    }
    if (!tipWindow_) {
        tipWindow_ = std::make_unique<TTipWindow>(connection_, root_, visual_);
    }
    int x = 0;
    int y = 0;
    // Once docked, the icon's own position is relative to the tray's window, so the server has to
    // translate its corner into root coordinates. Without a reply the tip is placed as if the icon
    // were at 0, 0.
    auto* where = xcb_translate_coordinates_reply(
        connection_, xcb_translate_coordinates(connection_, window_, root_, 0, 0), nullptr);
    if (where != nullptr) {
        x = where->dst_x;
        y = where->dst_y;
        std::free(where);
    }
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(connection_));
    for (int i = 0; i < screenNumber_ && it.rem > 0; ++i) {
        xcb_screen_next(&it);
    }
    tipWindow_->Show(text, x, y, width_, height_, it.data->width_in_pixels,
                     it.data->height_in_pixels);
    // A timer left from an earlier tip or message would otherwise hide the new text too soon.
    loop_.Remove(tipTimer_);
    tipTimer_ = 0;
    if (forHow.count() > 0) {
        tipTimer_ = loop_.AddTimer(forHow, [this] {
            // Cleared first, so that HideTip does not ask the loop to remove the timer that is
            // just running. The flush is needed because this runs outside Events.
            tipTimer_ = 0;
            HideTip();
            xcb_flush(connection_);
            return false;
        });
    }
    Flush();
}

// Also cancels a tip that is still waiting for its delay, as both uses share tipTimer_.
void TXEmbedIcon::HideTip() {
    loop_.Remove(tipTimer_);
    tipTimer_ = 0;
    messageShown_ = false;
    if (tipWindow_) {
        tipWindow_->Hide();
    }
}

// Handles the queued events until none is left, then sends what the handlers have requested. Each
// event is freed at the end of its turn, so the cases leave the switch with break and never
// return.
void TXEmbedIcon::Events() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
        // The top bit marks events sent by another client, such as the manager's announcement:
        // 0xA1 becomes 0x21, which is XCB_CLIENT_MESSAGE.
        const auto type = static_cast<std::uint8_t>(event->response_type & 0x7F);
        switch (type) {
        case XCB_EXPOSE: {
            const auto* e = reinterpret_cast<xcb_expose_event_t*>(event);
            // A count above 0 says that more expose events of the same series follow. Draw paints
            // the whole picture, so once at the last one is enough.
            if (e->count == 0) {
                if (e->window == window_) {
                    Draw();
                } else if (tipWindow_ && e->window == tipWindow_->Window()) {
                    tipWindow_->Draw();
                }
            }
            break;
        }
        case XCB_CONFIGURE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_configure_notify_event_t*>(event);
            // Trays often resize the icon. A notice that only moves it changes neither value and
            // needs no redraw.
            if (e->window == window_ && (e->width != width_ || e->height != height_)) {
                width_ = std::max<int>(1, e->width);
                height_ = std::max<int>(1, e->height);
                Draw();
            }
            break;
        }
        case XCB_DESTROY_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            if (e->window == manager_ && manager_ != 0) {
                // The window went back to the root with the manager; a fresh one waits for
                // the next manager, unseen.
                manager_ = 0;
                HideTip();
                DropWindow();
                if (shown_) {
                    MakeWindow();
                    Dock();
                }
            }
            break;
        }
        case XCB_CLIENT_MESSAGE: {
            const auto* e = reinterpret_cast<xcb_client_message_event_t*>(event);
            // Managers of other selections announce themselves with the same message type; the
            // second data word tells which selection it is about.
            if (e->window == root_ && e->type == atoms_[kManager] &&
                e->data.data32[1] == atoms_[kTraySelection] && shown_) {
                DropWindow();
                MakeWindow();
                Dock();
            }
            break;
        }
        case XCB_ENTER_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_enter_notify_event_t*>(event);
            if (e->event == window_) {
                hovering_ = true;
                // A message on display is not to be replaced by the tip. Otherwise a timer still
                // waiting is dropped before the new one starts, so only one is pending at a time.
                if (!messageShown_) {
                    loop_.Remove(tipTimer_);
                    tipTimer_ = loop_.AddTimer(kTipDelay, [this] {
                        tipTimer_ = 0;
                        if (hovering_) {
                            ShowTip(tip_, std::chrono::milliseconds(0));
                        }
                        return false;
                    });
                }
            }
            break;
        }
        case XCB_LEAVE_NOTIFY: {
            const auto* e = reinterpret_cast<xcb_leave_notify_event_t*>(event);
            // Pointer grabs also produce leave events, with another mode, although the pointer has
            // not moved off the icon; those must not hide the tip.
            if (e->event == window_ && e->mode == XCB_NOTIFY_MODE_NORMAL) {
                hovering_ = false;
                if (!messageShown_) {
                    HideTip();
                }
            }
            break;
        }
        case XCB_BUTTON_PRESS:
        case XCB_BUTTON_RELEASE: {
            const auto* e = reinterpret_cast<xcb_button_press_event_t*>(event);
            // A click on the tip or message only dismisses it and is not passed on as a click on
            // the icon.
            if (tipWindow_ && e->event == tipWindow_->Window()) {
                HideTip();
                break;
            }
            if (e->event != window_) {
                break;
            }
            HideTip();
            // After a click no tip comes up until the pointer leaves the icon and enters it again.
            hovering_ = false;
            // xcb lays out press and release events alike, so one cast serves both. One call can
            // yield several tray events or none, and each is posted on its own.
            const auto events = type == XCB_BUTTON_PRESS
                                    ? presses_.Press(e->detail, e->time, e->root_x, e->root_y)
                                    : presses_.Release(e->detail, e->time, e->root_x, e->root_y);
            for (const TrayEvent trayEvent : events) {
                // From the loop, not inside the event handling: the answer may hide the
                // icon, which takes this window away.
                const int x = e->root_x;
                const int y = e->root_y;
                // The id is known only once Post has returned, but the posted call needs it to
                // strike itself from posted_. The shared holder lets the call read the value
                // filled in afterwards.
                auto id = std::make_shared<IEventLoop::Id>(0);
                *id = loop_.Post([this, id, trayEvent, x, y] {
                    // Struck off before onEvent runs, so that posted_ lists only calls still
                    // waiting, which are the ones the destructor has to withdraw.
                    posted_.erase(std::remove(posted_.begin(), posted_.end(), *id), posted_.end());
                    if (onEvent) {
                        onEvent(trayEvent, x, y);
                    }
                });
                posted_.push_back(*id);
            }
            break;
        }
        default:
            break;
        }
        std::free(event);
    }
    if (xcb_connection_has_error(connection_) != 0) {
        // The server is gone: nothing more will come, and the descriptor would only wake.
        loop_.Remove(watch_);
        watch_ = 0;
        return;
    }
    // Redraws, docking requests and hidden tips from the handlers are only queued until this
    // point.
    xcb_flush(connection_);
}

} // namespace brennix
