#include "window/KeyDownCommands.h"

#include "window/KeyChord.h"
#include "window/VirtualKeys.h"

#include <algorithm>

namespace brennix {

namespace {

// One axis of the arrow keys: the position and size along it, and the screen's extent.
struct Axis {
    int& position;
    int& size;
    int screen;
};

void Step(Axis axis, bool towardsEnd, bool shift, bool ctrl) {
    const int sign = towardsEnd ? 1 : -1;
    if (shift) {
        axis.size = std::clamp(axis.size + sign * (ctrl ? 5 : 1), 8, axis.screen + 2);
    } else if (towardsEnd ? axis.position < axis.screen - axis.size : axis.position > 0) {
        axis.position += sign * (ctrl ? 24 : 1);
    }
    // Whatever the key did, the edge it moves towards stays on the screen.
    if (towardsEnd) {
        axis.position = std::min(axis.position, axis.screen - axis.size);
    } else {
        axis.position = std::max(axis.position, 0);
    }
}

} // namespace

KeyDownResult MapKeyDown(int key, unsigned modifiers, WindowBounds bounds, ScreenSize screen) {
    if (key == kVkSpace) {
        return {KeyDownCommand::ToggleBorder, bounds};
    }
    const bool shift = (modifiers & kShift) != 0;
    const bool ctrl = (modifiers & kCtrl) != 0;
    Axis vertical{bounds.top, bounds.height, screen.height};
    Axis horizontal{bounds.left, bounds.width, screen.width};
    switch (key) {
    case kVkUp:
        Step(vertical, false, shift, ctrl);
        break;
    case kVkDown:
        Step(vertical, true, shift, ctrl);
        break;
    case kVkLeft:
        Step(horizontal, false, shift, ctrl);
        break;
    case kVkRight:
        Step(horizontal, true, shift, ctrl);
        break;
    default:
        return {};
    }
    return {KeyDownCommand::SetBounds, bounds};
}

} // namespace brennix
