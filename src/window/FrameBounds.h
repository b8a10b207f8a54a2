#pragma once

#include "settings/Placement.h"

#include <optional>

namespace brennix {

// The frame a window manager says it draws around a window, in pixels on each side.
struct FrameExtents {
    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    bool operator==(const FrameExtents&) const = default;
};

// A window's outer bounds from its own (client) bounds. Where the window manager tells no
// frame, the window's own bounds are its outer bounds: a frame window it makes without
// saying so may hold invisible margins (weston's shadows), and the bounds stored must be
// the bounds the window comes back with.
WindowBounds OuterOfClient(const WindowBounds& client, const std::optional<FrameExtents>& frame);

// The window's own bounds that fill the outer bounds with the frame told (at least 1 x 1).
WindowBounds ClientOfOuter(const WindowBounds& outer, const std::optional<FrameExtents>& frame);

} // namespace brennix
