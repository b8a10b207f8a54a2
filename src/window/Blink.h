#pragma once

#include <vector>

namespace brennix {

// One step of the blink: the client area inverted or as drawn, for a time.
struct BlinkStep {
    bool inverted;
    int ms;
};

// The blink of the monitor window for a period: inverted for half the period, as drawn for
// an eighth, then the same with half the period, while the period is above 25 ms. 666 ms
// gives five blinks, about 0.8 s in all.
std::vector<BlinkStep> BlinkSteps(int period);

} // namespace brennix
