#pragma once

#include "platform/NativeWindows.h"
#include "settings/Placement.h"

#include <functional>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace brennix {

// The native window state on an X11 desktop, over the connection Qt has open; null when Qt
// does not run on X11 (the offscreen platform, Wayland).
std::unique_ptr<INativeWindows> MakeX11NativeWindows();

// The same over a connection the caller keeps open and reads: it hands each event to
// X11NativeWindowsEvent. `shown` tells whether the program shows one of its own windows
// now: a window taken back from the window manager is mapped again only then.
std::unique_ptr<INativeWindows> MakeX11NativeWindows(xcb_connection_t* connection,
                                                     std::function<bool(xcb_window_t)> shown);
// An event of that connection, for a layer made by either Make; false: others may want it.
bool X11NativeWindowsEvent(INativeWindows& windows, const xcb_generic_event_t* event);

// One of the program's windows on the screen, the window manager's frame included, in the
// connection's pixels; null when the window is gone.
std::optional<WindowBounds> X11FramedBounds(INativeWindows& windows, WindowHandle window);

// How many windows the layer made by MakeX11NativeWindows holds state for: ours, and other
// programs' windows (linked ones) while they exist and the window manager lists them.
std::size_t X11TrackedWindows(const INativeWindows& windows);

} // namespace brennix
