#pragma once

#include "traffic/IfObj.h"

#include <cstdint>

namespace brennix {

// The monitor's sampling state: ring position, first-sample flag and the byte totals.
struct TSamplingState {
    int SpeedCounter = 0; // slot of the newest sample
    int globalx = 0;      // 0 until the first sample has been taken
    bool HistoryWrapped = false;
    std::uint64_t LastTick = 0; // monotonic ms of the previous tick
    // Counted adapters' counters at the first sample: what they had seen before we began.
    std::uint64_t WSessDL = 0;
    std::uint64_t WSessUL = 0;
    // Bytes counted since monitoring began (or since the session was cleared).
    std::uint64_t WSessDLCurr = 0;
    std::uint64_t WSessULCurr = 0;
    // All-time totals of earlier runs (and of cleared sessions of this run).
    std::uint64_t TotDL = 0;
    std::uint64_t TotUL = 0;
    TIfObj* CurrentIfObj = nullptr;
};

} // namespace brennix
