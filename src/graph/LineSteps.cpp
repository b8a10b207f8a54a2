/*
 * Turns a line between two points into a formula for its pixels, so that clipping is arithmetic
 * instead of stepping. The constructor reduces every direction to a major and a minor axis, each
 * with a start, a distance and a sign. Within then cuts a pixel range by the major axis directly
 * and by the minor axis through FirstReaching, the inverse of MinorAt.
 */
#include "graph/LineSteps.h"

#include <algorithm>

namespace brennix {

TLineSteps::TLineSteps(int X1, int Y1, int X2, int Y2) {
    // Widened before subtracting, because the difference of two ints may not fit in an int.
    const std::int64_t dx = X2 > X1 ? std::int64_t{X2} - X1 : std::int64_t{X1} - X2;
    const std::int64_t dy = Y2 > Y1 ? std::int64_t{Y2} - Y1 : std::int64_t{Y1} - Y2;
    const int xstep = X2 > X1 ? 1 : -1;
    const int ystep = Y2 > Y1 ? 1 : -1;
    alongX_ = dx >= dy;
    majorStart_ = alongX_ ? X1 : Y1;
    minorStart_ = alongX_ ? Y1 : X1;
    majorStep_ = alongX_ ? xstep : ystep;
    minorStep_ = alongX_ ? ystep : xstep;
    major_ = alongX_ ? dx : dy;
    minor_ = alongX_ ? dy : dx;
}

// An exact half does not step yet: with distances 2 and 1, pixel 1 gives (2 + 1) / 4 = 0. A line
// of one pixel has major 0 and must not reach the division.
std::int64_t TLineSteps::MinorAt(std::int64_t n) const {
    return major_ == 0 ? 0 : (2 * minor_ * n + major_ - 1) / (2 * major_);
}

std::int64_t TLineSteps::FirstReaching(std::int64_t k) const {
    if (k <= 0) {
        return 0;
    }
    // Also keeps minor 0 away from the division below, since k is at least 1 here.
    if (k > minor_) {
        return major_ + 1;
    }
    // The least n with 2·minor·n + major − 1 ≥ 2·major·k; the bound is positive.
    const std::int64_t bound = 2 * major_ * k - major_ + 1;
    // Division rounding up. For distances 5 and 2 and k = 1 the bound is 6, so (6 + 3) / 4 = 2,
    // the first pixel where MinorAt gives 1.
    return (bound + 2 * minor_ - 1) / (2 * minor_);
}

TLineSteps::TRange TLineSteps::Within(TRange range, std::int64_t left, std::int64_t top,
                                      std::int64_t right, std::int64_t bottom) const {
    const std::int64_t majorLow = alongX_ ? left : top;
    const std::int64_t majorHigh = alongX_ ? right : bottom;
    const std::int64_t minorLow = alongX_ ? top : left;
    const std::int64_t minorHigh = alongX_ ? bottom : right;
    if (majorLow > majorHigh || minorLow > minorHigh) {
        return {};
    }
    // Along the longer axis pixel n lies at start ± n.
    if (majorStep_ > 0) {
        range.first = std::max(range.first, majorLow - majorStart_);
        range.last = std::min(range.last, majorHigh - majorStart_);
    } else {
        range.first = std::max(range.first, majorStart_ - majorHigh);
        range.last = std::min(range.last, majorStart_ - majorLow);
    }
    // Along the other at start ± MinorAt(n), which never decreases with n.
    const std::int64_t fewest = minorStep_ > 0 ? minorLow - minorStart_ : minorStart_ - minorHigh;
    const std::int64_t most = minorStep_ > 0 ? minorHigh - minorStart_ : minorStart_ - minorLow;
    range.first = std::max(range.first, FirstReaching(fewest));
    // The last pixel with at most `most` minor steps is the one before the first with one more.
    range.last = std::min(range.last, FirstReaching(most + 1) - 1);
    return range;
}

} // namespace brennix
