/*
 * Carries calls about other programs' windows over a separate X connection to the INativeWindows
 * object made on it. Calls that change a window, and the search by title, end in a flush, so their
 * requests do not wait for the loop. Events come the other way: the loop calls ReadEvents when the
 * socket is readable, and the same object gets them.
 */
#include "app/X11LinkedWindows.h"

#include "platform/x11/X11NativeWindows.h"

#include <cstdlib>

namespace brennix {

std::unique_ptr<TX11LinkedWindows> TX11LinkedWindows::Open(IEventLoop& loop) {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    // xcb_connect returns an object even when it fails, so failure shows only in the error code,
    // and the failed object still has to be disconnected to free it.
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return nullptr;
    }
    return std::make_unique<TX11LinkedWindows>(loop, connection);
}

TX11LinkedWindows::TX11LinkedWindows(IEventLoop& loop, xcb_connection_t* connection)
    : loop_(loop), c_(connection) {
    // None of the program's windows is on this connection.
    windows_ = MakeX11NativeWindows(c_, [](xcb_window_t) { return false; });
    watch_ = loop_.WatchFd(xcb_get_file_descriptor(c_), IEventLoop::Readable,
                           [this](unsigned /*events*/) { ReadEvents(); });
}

TX11LinkedWindows::~TX11LinkedWindows() {
    loop_.Remove(watch_);
    // windows_ was made on c_, so it goes while the connection is still open.
    windows_.reset();
    xcb_disconnect(c_);
}

void TX11LinkedWindows::ReadEvents() {
    while (xcb_generic_event_t* event = xcb_poll_for_event(c_)) {
        X11NativeWindowsEvent(*windows_, event);
        std::free(event);
    }
    // The descriptor of a broken connection would keep waking the loop, so the watch ends here;
    // the cleared id keeps the destructor from removing it a second time.
    if (xcb_connection_has_error(c_) != 0) {
        loop_.Remove(watch_);
        watch_ = 0;
    }
}

void TX11LinkedWindows::SetStyle(WindowHandle window, std::uint32_t style) {
    windows_->SetStyle(window, style);
    xcb_flush(c_);
}

void TX11LinkedWindows::SetExStyle(WindowHandle window, std::uint32_t exStyle) {
    windows_->SetExStyle(window, exStyle);
    xcb_flush(c_);
}

std::uint32_t TX11LinkedWindows::ExStyle(WindowHandle window) {
    return windows_->ExStyle(window);
}

void TX11LinkedWindows::SetLayeredAttributes(WindowHandle window,
                                             const LayeredAttributes& layered) {
    windows_->SetLayeredAttributes(window, layered);
    xcb_flush(c_);
}

void TX11LinkedWindows::SetTopmost(WindowHandle window, bool topmost) {
    windows_->SetTopmost(window, topmost);
    xcb_flush(c_);
}

void TX11LinkedWindows::SetTaskbarButton(WindowHandle window, bool shown) {
    windows_->SetTaskbarButton(window, shown);
    xcb_flush(c_);
}

void TX11LinkedWindows::PictureShown(WindowHandle window, const PixelRows& picture) {
    windows_->PictureShown(window, picture);
    xcb_flush(c_);
}

WindowHandle TX11LinkedWindows::FindTopLevelWindow(std::string_view title) {
    const WindowHandle found = windows_->FindTopLevelWindow(title);
    xcb_flush(c_);
    return found;
}

} // namespace brennix
