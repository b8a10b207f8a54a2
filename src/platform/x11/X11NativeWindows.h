#pragma once

#include "platform/NativeWindows.h"

#include <memory>

namespace brennix {

// The native window state on an X11 desktop, over the connection Qt has open; null when Qt
// does not run on X11 (the offscreen platform, Wayland).
std::unique_ptr<INativeWindows> MakeX11NativeWindows();

} // namespace brennix
