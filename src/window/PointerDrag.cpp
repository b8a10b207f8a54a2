/*
 * Sums pointer movement from the grab point and converts it to window coordinates; Start resets
 * the sums for each drag.
 */
#include "window/PointerDrag.h"

#include <cmath>

namespace brennix {

void TPointerDrag::Start(int left, int top, int x, int y) {
    startLeft_ = left;
    startTop_ = top;
    startX_ = x;
    startY_ = y;
    movedX_ = 0;
    movedY_ = 0;
}

void TPointerDrag::Moved(double dx, double dy) {
    movedX_ += dx;
    movedY_ += dy;
}

int TPointerDrag::XOn(int left) const {
    // Rounding the sum keeps fractions: three moves of 0.4 give 1, not 0.
    return startLeft_ + startX_ + static_cast<int>(std::lround(movedX_)) - left;
}

int TPointerDrag::YOn(int top) const {
    return startTop_ + startY_ + static_cast<int>(std::lround(movedY_)) - top;
}

} // namespace brennix
