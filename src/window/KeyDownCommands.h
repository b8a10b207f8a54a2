#pragma once

#include "settings/Placement.h"

namespace brennix {

enum class KeyDownCommand { None, ToggleBorder, SetBounds };

struct KeyDownResult {
    KeyDownCommand command = KeyDownCommand::None;
    WindowBounds bounds; // the new outer bounds, for SetBounds
};

// What a pressed (or repeating) key does on the monitor window: Space toggles the border;
// the arrow keys move the window by 1 pixel (24 with Ctrl) without leaving the screen, and
// with Shift resize it by 1 pixel (5 with Ctrl as well) within the window's size limits
// (8 × 8 up to the screen + 2), keeping the top-left corner. Alt plays no part. `modifiers`
// are KeyModifier bits; `bounds` the current outer bounds; `monitor` the monitor that holds
// the window (the screen where there is one).
KeyDownResult MapKeyDown(int key, unsigned modifiers, WindowBounds bounds, MonitorArea monitor);
KeyDownResult MapKeyDown(int key, unsigned modifiers, WindowBounds bounds, ScreenSize screen);

} // namespace brennix
