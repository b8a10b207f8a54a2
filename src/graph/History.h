#pragma once

#include "traffic/IfObj.h"

#include <cstdint>

namespace brennix {

// The history ring of the adapter being drawn, as the stages read it. Slots outside the
// ring (below 0, above HistoryWidth, or past the samples that exist) read as rate 0.
struct THistory {
    const TIfSpeed* Samples = nullptr;
    int Size = 0;
    int SpeedCounter = 0;
    bool HistoryWrapped = false;
    int HistoryWidth = 0;

    static THistory Of(const TIfObj* source, int SpeedCounter, bool HistoryWrapped,
                       int HistoryWidth) {
        THistory h;
        if (source != nullptr) {
            h.Samples = source->SArr.data();
            h.Size = static_cast<int>(source->SArr.size());
        }
        h.SpeedCounter = SpeedCounter;
        h.HistoryWrapped = HistoryWrapped;
        h.HistoryWidth = HistoryWidth;
        return h;
    }

    bool Holds(int slot) const { return slot >= 0 && slot <= HistoryWidth && slot < Size; }
    std::uint64_t DL(int slot) const { return Holds(slot) ? Samples[slot].DLSpeed : 0; }
    std::uint64_t UL(int slot) const { return Holds(slot) ? Samples[slot].ULSpeed : 0; }
    // The older neighbour: one slot back, from slot 0 to the end of the ring.
    int Prev(int slot) const { return slot == 0 ? HistoryWidth : slot - 1; }
    bool HasSamples() const { return SpeedCounter > 0 || HistoryWrapped; }
};

} // namespace brennix
