/*
 * Picks the step from the three flags alone and remembers nothing between ticks, so each tick acts
 * on the window's actual visibility.
 */
#include "window/MouseOverHiding.h"

namespace brennix {

MouseOverStep MouseOverTick(bool cursorInside, bool windowVisible, bool menuOpen) {
    if (menuOpen) {
        return MouseOverStep::Nothing;
    }
    if (cursorInside) {
        return windowVisible ? MouseOverStep::Hide : MouseOverStep::Nothing;
    }
    return windowVisible ? MouseOverStep::Redraw : MouseOverStep::Show;
}

} // namespace brennix
