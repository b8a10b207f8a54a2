/*
 * Decides how many bytes passed between two readings of an adapter's counters. CountIncrement
 * first settles whether the counters continued or restarted, then holds the result against
 * MostBytesIn, the ceiling for the elapsed time.
 */
#include "history/CountingRules.h"

#include "traffic/CounterMath.h"

#include <algorithm>
#include <limits>

namespace brennix::history {

// An unknown speed of 0 is raised to the floor, so the divisor below is never zero. At the floor,
// 1500 ms allow 1,250,000,000 + 625,000,000 = 1,875,000,000 bytes.
std::uint64_t MostBytesIn(std::uint64_t speedBitsPerSecond, std::uint64_t elapsedMs) {
    constexpr auto kMax = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t bytesPerSecond = std::max(speedBitsPerSecond, kSpeedFloorBitsPerSecond) / 8;
    const std::uint64_t seconds = elapsedMs / 1000;
    if (seconds > kMax / bytesPerSecond) {
        return kMax;
    }
    const std::uint64_t whole = bytesPerSecond * seconds;
    // bytesPerSecond ≤ 2^61 and the remainder < 1000 < 2^10: the product may still overflow,
    // so divide first where it would.
    const std::uint64_t rest = elapsedMs % 1000;
    const std::uint64_t part =
        bytesPerSecond <= kMax / 1000 ? bytesPerSecond * rest / 1000 : bytesPerSecond / 1000 * rest;
    return whole > kMax - part ? kMax : whole + part;
}

Increment CountIncrement(const CounterReading* before, const CounterReading& now) {
    // The counter's present value may predate any observation, so nothing is counted.
    if (before == nullptr) {
        return Increment{{}, IncrementKind::First};
    }
    const bool newBoot = before->bootId != now.bootId;
    const int bits = now.counterBits;
    const bool restarted = newBoot || before->index != now.index ||
                           CounterWasReset(before->received, now.received, bits) ||
                           CounterWasReset(before->sent, now.sent, bits);
    Increment result;
    std::uint64_t elapsedMs = 0;
    if (restarted) {
        result = Increment{{now.received, now.sent}, IncrementKind::Reset};
        // In a new boot the counters cannot have begun before it.
        elapsedMs =
            newBoot || now.bootMs < before->bootMs ? now.bootMs : now.bootMs - before->bootMs;
    } else {
        result = Increment{{CounterIncrement(before->received, now.received, bits),
                            CounterIncrement(before->sent, now.sent, bits)},
                           IncrementKind::Normal};
        // A boot clock that went back gives 0 ms and thus a ceiling of 0: any advance is then
        // capped.
        elapsedMs = now.bootMs >= before->bootMs ? now.bootMs - before->bootMs : 0;
    }
    const std::uint64_t most = MostBytesIn(now.speedBitsPerSecond, elapsedMs);
    // One direction above the ceiling discards both, as the reading as a whole is implausible.
    if (result.bytes.down > most || result.bytes.up > most) {
        return Increment{{}, IncrementKind::Capped};
    }
    return result;
}

} // namespace brennix::history
