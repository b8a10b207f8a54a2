/*
 * Reads the frame sizes a window manager stores in a window's _NET_FRAME_EXTENTS property and
 * listens for new values of it, both over the xcb connection Qt has open. ReportedFrameExtents
 * asks the server and waits for the reply, while TFrameExtentsWatch owns a native event filter
 * that hands the window of each new value to a callback. Both use the same cached atom. Without an
 * X11 connection the first gives nothing and the second installs no filter.
 */
#include "platform/x11/qt/X11FrameExtents.h"

#include <QAbstractNativeEventFilter>
#include <QByteArray>
#include <QGuiApplication>
#include <cstdlib>
#include <cstring>
#include <xcb/xcb.h>

namespace brennix {

namespace {

xcb_connection_t* QtConnection() {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 =
        app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    return x11 != nullptr ? x11->connection() : nullptr;
}

xcb_atom_t FrameExtentsAtom(xcb_connection_t* c) {
    // The static is set by the first call, so the round trip to the server is made once. The 0
    // asks the server to create the name if it does not know it yet, so XCB_ATOM_NONE means the
    // request failed.
    static const xcb_atom_t atom = [c] {
        constexpr const char* kName = "_NET_FRAME_EXTENTS";
        xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(
            c, xcb_intern_atom(c, 0, static_cast<std::uint16_t>(std::strlen(kName)), kName),
            nullptr);
        const xcb_atom_t value = reply != nullptr ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
        std::free(reply);
        return value;
    }();
    return atom;
}

} // namespace

std::optional<FrameExtents> ReportedFrameExtents(WindowHandle window) {
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    auto* x11 =
        app != nullptr ? app->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* c = x11 != nullptr ? x11->connection() : nullptr;
    if (c == nullptr || window == 0) {
        return std::nullopt;
    }
    const xcb_atom_t atom = FrameExtentsAtom(c);
    if (atom == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    xcb_get_property_reply_t* reply = xcb_get_property_reply(
        c, xcb_get_property(c, 0, static_cast<xcb_window_t>(window), atom, XCB_ATOM_CARDINAL, 0, 4),
        nullptr);
    std::optional<FrameExtents> frame;
    // A property that is not set comes back with format 0 and no data and fails this test. Four
    // 32-bit values make 16 bytes, which the reads up to e[3] rely on.
    if (reply != nullptr && reply->format == 32 && xcb_get_property_value_length(reply) == 16) {
        const auto* e = static_cast<const std::uint32_t*>(xcb_get_property_value(reply));
        // left, right, top, bottom
        frame = FrameExtents{static_cast<int>(e[0]), static_cast<int>(e[1]), static_cast<int>(e[2]),
                             static_cast<int>(e[3])};
    }
    std::free(reply);
    return frame;
}

class TFrameExtentsWatch::Filter : public QAbstractNativeEventFilter {
public:
    Filter(xcb_atom_t atom, std::function<void(WindowHandle)> reported)
        : atom_(atom), reported_(std::move(reported)) {
        QCoreApplication::instance()->installNativeEventFilter(this);
    }
    ~Filter() override {
        // The application object may already be gone when the watch is destroyed, and then there
        // is nothing to unregister from.
        if (QCoreApplication::instance() != nullptr) {
            QCoreApplication::instance()->removeNativeEventFilter(this);
        }
    }
    Filter(const Filter&) = delete;
    Filter& operator=(const Filter&) = delete;

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        // The top bit marks events sent with SendEvent; masking it off lets those match as well.
        if ((event->response_type & 0x7F) != XCB_PROPERTY_NOTIFY) {
            return false;
        }
        const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event);
        // Deleting the property raises the same event with another state, which is not passed on.
        if (notify->atom == atom_ && notify->state == XCB_PROPERTY_NEW_VALUE) {
            reported_(notify->window);
        }
        return false;
    }

private:
    xcb_atom_t atom_;
    std::function<void(WindowHandle)> reported_;
};

TFrameExtentsWatch::TFrameExtentsWatch(std::function<void(WindowHandle)> reported) {
    xcb_connection_t* c = QtConnection();
    if (c == nullptr) {
        return;
    }
    if (const xcb_atom_t atom = FrameExtentsAtom(c); atom != XCB_ATOM_NONE) {
        filter_ = std::make_unique<Filter>(atom, std::move(reported));
    }
}

// Defined here, where Filter is a complete type, because the unique_ptr has to delete it.
TFrameExtentsWatch::~TFrameExtentsWatch() = default;

} // namespace brennix
