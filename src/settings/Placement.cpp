#include "settings/Placement.h"

#include <algorithm>

namespace brennix {

WindowBounds DefaultBounds(ScreenSize screen) {
    const int sw = screen.width;
    const int sh = screen.height;
    return {sw - sw / 12 - 32, sh - sh / 16 - 32, sw / 12, sh / 16};
}

WindowBounds ApplyPlacementRule(WindowBounds b, ScreenSize screen) {
    const int sw = screen.width;
    const int sh = screen.height;
    if (b.left < -4) {
        b.left = -4;
    }
    if (b.left > sw) {
        b.left = sw / 8;
    }
    if (b.top < -4) {
        b.top = -4;
    }
    if (b.top > sh) {
        b.top = sh / 8;
    }
    if (b.width < 20) {
        b.width = sw / 12;
    }
    if (b.width > sw + 4) {
        b.width = sw;
    }
    if (b.height < 20) {
        b.height = sh / 16;
    }
    if (b.height > sh + 4) {
        b.height = sh;
    }
    return b;
}

namespace {

// The start of a span of `length` moved into [low, low + room): the far end first, then the
// near end, which wins when the span is longer than the room.
int KeepSpan(int start, int length, int low, int room) {
    return std::max(std::min(start, low + room - length), low);
}

} // namespace

WindowBounds KeepWithin(WindowBounds b, WindowBounds area) {
    b.left = KeepSpan(b.left, b.width, area.left, area.width);
    b.top = KeepSpan(b.top, b.height, area.top, area.height);
    return b;
}

WindowBounds OptionsPlaceOnFirstRun(int optionsWidth, int optionsHeight,
                                    const WindowBounds& monitor, ScreenSize screen) {
    return {screen.width - optionsWidth - monitor.width - 32,
            screen.height - optionsHeight - monitor.height - 32, optionsWidth, optionsHeight};
}

} // namespace brennix
