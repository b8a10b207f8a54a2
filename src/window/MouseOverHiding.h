#pragma once

namespace brennix {

// What "Hide on MouseOver" does at a tick of its timer.
enum class MouseOverStep {
    Nothing,
    Hide,   // the cursor rests on the window
    Show,   // the cursor is elsewhere and the window is hidden: show it and draw it
    Redraw, // the cursor is elsewhere and the window is shown: draw it
};

// The cursor inside the window's outer rectangle hides it, anywhere else shows it. While a
// menu of the program is open nothing happens: a window shown under an open menu takes the
// pointer from it and the menu closes. The first tick after the menu has closed catches up.
MouseOverStep MouseOverTick(bool cursorInside, bool windowVisible, bool menuOpen);

} // namespace brennix
