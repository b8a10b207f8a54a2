/*
 * Builds the blink's steps by halving the period each round; 25 or less gives none.
 */
#include "window/Blink.h"

namespace brennix {

std::vector<BlinkStep> BlinkSteps(int period) {
    std::vector<BlinkStep> steps;
    while (period > 25) {
        steps.push_back({true, period / 2});
        steps.push_back({false, period / 8});
        period /= 2;
    }
    return steps;
}

} // namespace brennix
