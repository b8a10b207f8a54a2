#pragma once

#include "platform/Screen.h"

#include <span>

namespace brennix {

// A window's outer bounds in pixels.
struct WindowBounds {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const WindowBounds&) const = default;
};

// One twelfth of the screen wide, one sixteenth high, 32 pixels from the right and bottom.
WindowBounds DefaultBounds(ScreenSize screen);

// Brings stored bounds back onto the screen: left and top not below -4, a window starting
// beyond the right or bottom edge comes back at one eighth of the screen, a size below 20
// pixels takes the default size, one larger than the screen (+4) the screen's size.
WindowBounds ApplyPlacementRule(WindowBounds bounds, ScreenSize screen);

// The same rule against one monitor of several, counted from that monitor's corner.
WindowBounds ApplyPlacementRule(WindowBounds bounds, const MonitorArea& monitor);

// The monitor that holds a window: the one with the largest part of it, else the one nearest
// to it; the first (the primary) where several tie or there is nothing to choose from.
MonitorArea MonitorHolding(const WindowBounds& bounds, std::span<const MonitorArea> monitors);

// The placement rule against the monitor that holds the window.
WindowBounds PlaceOnMonitors(const WindowBounds& bounds, std::span<const MonitorArea> monitors);

// Moves a window's outer bounds by the least distance that puts them inside `area` (the part
// of a screen that panels leave free); the size stays. A window taller or wider than the
// area keeps its top or left edge in it, so that its caption stays within reach.
WindowBounds KeepWithin(WindowBounds bounds, WindowBounds area);

// Where the options window goes on a first run, towards the primary screen's lower right
// corner: top = screen height - options height - monitor height - 32, left likewise, all
// outer sizes. The options window then keeps itself on the free part of the screen.
WindowBounds OptionsPlaceOnFirstRun(int optionsWidth, int optionsHeight,
                                    const WindowBounds& monitor, ScreenSize screen);

// Where a window that opens at `wanted` goes so that the monitor's bounds do not cover it:
// where it is when they do not; else beside the monitor (left, right, above or below it, a few
// pixels apart) the least way from `wanted`, kept inside `screen`; where no side is clear,
// where it is.
WindowBounds PlaceClearOf(const WindowBounds& wanted, const WindowBounds& monitor,
                          const MonitorArea& screen);

// The size of `wanted` centred on `screen`.
WindowBounds CentredOn(const WindowBounds& wanted, const MonitorArea& screen);

} // namespace brennix
