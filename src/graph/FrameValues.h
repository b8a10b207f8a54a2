#pragma once

#include "graph/History.h"

namespace brennix {

// The slot at which the backward walk over the history stops (that slot is not drawn), so
// that at most W samples take part.
int WindowStart(int W, int SpeedCounter, bool HistoryWrapped, int HistoryWidth);

// Calls visit(slot) for each slot from the newest back to, not including, windowStart.
// Never more than one lap, whatever windowStart holds.
template <typename Visit> void WalkBack(const THistory& h, int windowStart, Visit&& visit) {
    int slot = h.SpeedCounter;
    for (int n = 0; slot != windowStart && n <= h.HistoryWidth; ++n) {
        if (!visit(slot)) {
            return;
        }
        slot = h.Prev(slot);
    }
}

struct TMaxima {
    long double MaxDL = 0;
    long double MaxUL = 0;
    long double MaxAll = 0;
};

// Largest rates of the samples in view; 0 becomes 0.001 so scaling never divides by zero,
// and one common scale in single-graph mode or when scaling equally.
TMaxima FindMaxima(const THistory& h, int windowStart, int drawmode, bool bScaleEqually);

// Bodies and meters from the palettes, unless the window is both wide and tall.
bool IsShaded(int iFancyState, int W, int H, int HistoryWidth, int screenHeight);

int GraphHeightOf(int H, int LabelHeight, bool bSeparate, int iFontState);
int SectionHeightOf(int GraphHeight, int drawmode);

// trunc(rate / max × rows), kept in a range that no line arithmetic can overflow: a rate
// far above the maximum only ever lies far above the bitmap.
int ScaledHeight(long double rate, long double max, int rows);

} // namespace brennix
