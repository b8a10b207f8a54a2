/*
 * Clamps the wanted point to the screen, tests the menu there against the window, and on overlap
 * tries the four sides in turn.
 */
#include "window/PopupPlace.h"

#include <algorithm>

namespace brennix {

namespace {

// `value` brought into 0 … limit - size, or 0 where even that does not fit.
int Within(int value, int size, int limit) {
    // The outer max wins for an oversized menu: size 500 on limit 400 gives 0, not -100.
    return std::max(0, std::min(value, limit - size));
}

} // namespace

PopupPoint PopupBeside(const WindowBounds& window, ScreenSize menu, ScreenSize screen,
                       PopupPoint at) {
    const int x = Within(at.x, menu.width, screen.width);
    const int y = Within(at.y, menu.height, screen.height);
    // Strict comparisons: rectangles that merely share an edge do not overlap, so a menu placed
    // flush beside the window counts as clear.
    const bool covers = x < window.left + window.width && window.left < x + menu.width &&
                        y < window.top + window.height && window.top < y + menu.height;
    if (!covers) {
        return {x, y};
    }
    const int below = window.top + window.height;
    if (below + menu.height <= screen.height) {
        return {x, std::max(below, 0)};
    }
    if (window.top - menu.height >= 0) {
        return {x, window.top - menu.height};
    }
    const int right = window.left + window.width;
    if (right + menu.width <= screen.width) {
        return {std::max(right, 0), y};
    }
    if (window.left - menu.width >= 0) {
        return {window.left - menu.width, y};
    }
    // This is the point as passed in, not the clamped x and y.
    return at;
}

} // namespace brennix
