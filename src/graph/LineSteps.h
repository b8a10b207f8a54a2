#pragma once

#include <cstdint>

namespace brennix {

// The pixels a line stepped with a decision variable visits from (X1, Y1) towards
// (X2, Y2). Pixel n (n = 0 … Length()) lies n steps along the longer axis (x when both are
// equally long) and floor((2·minor·n + major − 1) / (2·major)) steps along the other, where
// major and minor are the distances along the two axes. That is exactly where the
// incremental stepping puts it, but any pixel can be found directly, so a line is clipped
// to a rectangle before stepping and never visits what lies outside. Both distances must
// be below 2^31, as for any stepping in int.
class TLineSteps {
public:
    struct TRange {
        std::int64_t first = 0;
        std::int64_t last = -1;
        bool Empty() const { return first > last; }
    };

    TLineSteps(int X1, int Y1, int X2, int Y2);

    // Index of the pixel at (X2, Y2).
    std::int64_t Length() const { return major_; }
    // The stepping walks along x (and counts its steps against the width).
    bool AlongX() const { return alongX_; }

    // The pixels of `range` that lie in the rectangle left … right, top … bottom (all
    // included). Both coordinates move monotonically, so they form one run.
    TRange Within(TRange range, std::int64_t left, std::int64_t top, std::int64_t right,
                  std::int64_t bottom) const;

    // Calls visit(n, x, y) for each pixel of the range, in stepping order.
    template <typename Visit> void Walk(TRange range, Visit&& visit) const;

private:
    // Steps taken along the shorter axis by pixel n.
    std::int64_t MinorAt(std::int64_t n) const;
    // The first pixel that has taken k steps along the shorter axis; Length() + 1 when none.
    std::int64_t FirstReaching(std::int64_t k) const;

    int majorStart_ = 0;
    int minorStart_ = 0;
    int majorStep_ = 1;
    int minorStep_ = 1;
    std::int64_t major_ = 0;
    std::int64_t minor_ = 0;
    bool alongX_ = true;
};

template <typename Visit> void TLineSteps::Walk(TRange range, Visit&& visit) const {
    if (range.Empty()) {
        return;
    }
    const std::int64_t twoMajor = 2 * major_;
    const std::int64_t twoMinor = 2 * minor_;
    const std::int64_t across = MinorAt(range.first);
    // What 2·minor·n + major − 1 leaves over when divided by 2·major: the decision variable.
    std::int64_t rest = major_ == 0 ? 0 : twoMinor * range.first + major_ - 1 - across * twoMajor;
    auto along = static_cast<int>(majorStart_ + majorStep_ * range.first);
    auto side = static_cast<int>(minorStart_ + minorStep_ * across);
    for (std::int64_t n = range.first;; ++n) {
        if (alongX_) {
            visit(n, along, side);
        } else {
            visit(n, side, along);
        }
        if (n == range.last) {
            return;
        }
        rest += twoMinor;
        if (rest >= twoMajor) {
            rest -= twoMajor;
            side += minorStep_;
        }
        along += majorStep_;
    }
}

} // namespace brennix
