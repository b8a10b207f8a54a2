#pragma once

#include "platform/Screen.h"
#include "settings/Placement.h"

namespace brennix {

struct PopupPoint {
    int x = 0;
    int y = 0;
    bool operator==(const PopupPoint&) const = default;
};

// Where a menu of `menu` size opened at `at` goes so that it does not lie under `window`, a
// window that stays above it (a surface on the compositor's overlay layer is above every
// menu of the toolkit): at `at`, kept on the screen, when it does not cover the window there;
// else below the window when it fits there, else above, else to its right, else to its left,
// each time as near to `at` as the screen allows; at `at` when it fits nowhere beside it.
PopupPoint PopupBeside(const WindowBounds& window, ScreenSize menu, ScreenSize screen,
                       PopupPoint at);

} // namespace brennix
