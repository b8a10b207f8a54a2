/*
 * Turns two counter readings into an increment and a rate, and steps the position in a history
 * ring of width + 1 slots.
 */
#include "traffic/CounterMath.h"

#include <algorithm>
#include <limits>

namespace brennix {

bool CounterWasReset(std::uint64_t previous, std::uint64_t current, int bits) {
    return bits >= 64 && current < previous;
}

std::uint64_t CounterIncrement(std::uint64_t previous, std::uint64_t current, int bits) {
    if (CounterWasReset(previous, current, bits)) {
        return 0;
    }
    if (bits < 64) {
        // The shift needs fewer than 64 bits. With 32 bits, a step from 4294967290 to 4 is masked
        // to 10.
        const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
        return (current - previous) & mask;
    }
    return current - previous;
}

std::uint64_t RateFromIncrement(std::uint64_t bytes, std::uint64_t elapsedMs) {
    __extension__ using Wide = unsigned __int128;
    // The product is formed in 128 bits so that it cannot overflow; an elapsed time of 0 counts as
    // 1 ms.
    const Wide rate = Wide{bytes} * 1000U / std::max<std::uint64_t>(elapsedMs, 1);
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    return rate > kMax ? kMax : static_cast<std::uint64_t>(rate);
}

// Must agree with AdvanceRing, which makes the same step after the slot is written.
int NextSlot(int speedCounter, int width) {
    return speedCounter < width ? speedCounter + 1 : 0;
}

void AdvanceRing(int& speedCounter, bool& historyWrapped, int width) {
    ++speedCounter;
    if (speedCounter > width) {
        speedCounter = 0;
        historyWrapped = true;
    }
}

} // namespace brennix
