/*
 * Turns a pressed key into a border toggle or new window bounds. MapKeyDown picks axis and
 * direction, and Step edits its by-value copy of the bounds, which is then returned.
 */
#include "window/KeyDownCommands.h"

#include "window/KeyChord.h"
#include "window/VirtualKeys.h"

#include <algorithm>

namespace brennix {

namespace {

// One axis of the arrow keys: the position and size along it, and the monitor's start and
// extent.
struct Axis {
    // References, so that Step, though it takes the Axis by value, changes the bounds behind it.
    int& position;
    int& size;
    int start;
    int screen;
};

void Step(Axis axis, bool towardsEnd, bool shift, bool ctrl) {
    const int sign = towardsEnd ? 1 : -1;
    const int end = axis.start + axis.screen;
    if (shift) {
        axis.size = std::clamp(axis.size + sign * (ctrl ? 5 : 1), 8, axis.screen + 2);
    } else if (towardsEnd ? axis.position < end - axis.size : axis.position > axis.start) {
        axis.position += sign * (ctrl ? 24 : 1);
    }
    // Whatever the key did, the edge it moves towards stays on the screen.
    if (towardsEnd) {
        // Cuts a long step short: position 1890, size 20 and end 1920 go to 1914 with Ctrl, then
        // back to 1900. Growing at the edge moves the window back too: 1900 with size 21 becomes
        // 1899.
        axis.position = std::min(axis.position, end - axis.size);
    } else {
        axis.position = std::max(axis.position, axis.start);
    }
}

} // namespace

KeyDownResult MapKeyDown(int key, unsigned modifiers, WindowBounds bounds, ScreenSize screen) {
    return MapKeyDown(key, modifiers, bounds, MonitorArea{0, 0, screen.width, screen.height});
}

KeyDownResult MapKeyDown(int key, unsigned modifiers, WindowBounds bounds, MonitorArea monitor) {
    if (key == kVkSpace) {
        return {KeyDownCommand::ToggleBorder, bounds};
    }
    const bool shift = (modifiers & kShift) != 0;
    const bool ctrl = (modifiers & kCtrl) != 0;
    Axis vertical{bounds.top, bounds.height, monitor.top, monitor.height};
    Axis horizontal{bounds.left, bounds.width, monitor.left, monitor.width};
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
        // The command is None here, and the bounds are not the caller's, so they must not be
        // applied.
        return {};
    }
    return {KeyDownCommand::SetBounds, bounds};
}

} // namespace brennix
