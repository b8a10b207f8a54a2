#pragma once

#include "history/HistoryTypes.h"

#include <cstdint>
#include <optional>
#include <string>

namespace brennix::history {

// One reading of an adapter's two byte counters, with what tells whether they still count
// from the same start: the boot and the interface index. `bootMs` is a clock that keeps
// running through suspend and starts at boot (CLOCK_BOOTTIME).
struct CounterReading {
    std::uint64_t received = 0;
    std::uint64_t sent = 0;
    std::string bootId;
    std::uint32_t index = 0;
    std::uint64_t bootMs = 0;
    std::uint64_t speedBitsPerSecond = 0; // 0 when unknown
    // Width of the counters as read now (32 where the system offers only those); not kept
    // with the baseline.
    int counterBits = 64;
    bool operator==(const CounterReading&) const = default;
};

enum class IncrementKind {
    First,  // no earlier reading: only the baseline is taken
    Normal, // the counters advanced from the earlier reading
    Reset,  // the counters start anew (new boot, new index, or a 64-bit counter went back)
    Capped, // more than the link can carry in the time: not counted
};

struct Increment {
    ByteCounts bytes;
    IncrementKind kind = IncrementKind::First;
    bool operator==(const Increment&) const = default;
};

// The lowest rate a link is assumed able to carry, whatever its driver says.
inline constexpr std::uint64_t kSpeedFloorBitsPerSecond = 10'000'000'000;

// The most bytes a link of `speedBitsPerSecond` can carry in `elapsedMs`, never less than
// the floor's; saturates instead of overflowing.
std::uint64_t MostBytesIn(std::uint64_t speedBitsPerSecond, std::uint64_t elapsedMs);

// The bytes that crossed the adapter between two readings. A new boot, a new interface
// index or a counter reset (CounterWasReset: a 64-bit counter that went back) means the
// counters restarted from zero: what they show now is the increment. Otherwise each counter
// advanced by CounterIncrement, which counts a 32-bit counter's wrap. An increment above
// what the link can carry in the elapsed time of the boot clock is not counted (kind Capped).
Increment CountIncrement(const CounterReading* before, const CounterReading& now);
inline Increment CountIncrement(const std::optional<CounterReading>& before,
                                const CounterReading& now) {
    return CountIncrement(before ? &*before : nullptr, now);
}

} // namespace brennix::history
