#include "settings/Placement.h"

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

} // namespace brennix
