#pragma once

#include <cstdint>

namespace brennix {

// A counter `bits` wide that went from `previous` to `current` was reset. A 32-bit counter
// that went backwards has wrapped and still counts on; a 64-bit counter does not wrap in
// practice, so going backwards means the adapter was reset.
bool CounterWasReset(std::uint64_t previous, std::uint64_t current, int bits);

// Bytes counted between two readings of one counter that is `bits` wide: the modular
// increment of a 32-bit counter that wrapped, 0 for a counter that was reset (the new reading
// becomes the baseline).
std::uint64_t CounterIncrement(std::uint64_t previous, std::uint64_t current, int bits);

// Bytes per second from an increment over the measured time between the two readings.
std::uint64_t RateFromIncrement(std::uint64_t bytes, std::uint64_t elapsedMs);

// The ring slot that the next sample goes to, for a ring of slots 0 … width.
int NextSlot(int speedCounter, int width);

// Moves the ring position to the slot just written; past the end it wraps to 0.
void AdvanceRing(int& speedCounter, bool& historyWrapped, int width);

} // namespace brennix
