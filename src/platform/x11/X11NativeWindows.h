#pragma once

#include "platform/NativeWindows.h"

#include <memory>

namespace brennix {

// The native window state on an X11 desktop, over the connection Qt has open; null when Qt
// does not run on X11 (the offscreen platform, Wayland).
std::unique_ptr<INativeWindows> MakeX11NativeWindows();

// How many windows the layer made by MakeX11NativeWindows holds state for: ours, and other
// programs' windows (linked ones) while they exist and the window manager lists them.
std::size_t X11TrackedWindows(const INativeWindows& windows);

} // namespace brennix
