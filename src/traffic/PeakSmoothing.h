#pragma once

#include "traffic/IfObj.h"

#include <memory>
#include <vector>

namespace brennix {

// Where the history stands and what the picture shows.
struct PeakScope {
    int speedCounter = 0;
    bool historyWrapped = false;
    int pictureWidth = 0;   // width of the picture in samples
    int historyWidth = 0;   // the slot the backward walk steps to from slot 0
    long double maxAll = 0; // largest rate of the last drawn frame
};

// Finds the two largest peaks of each direction among the visible samples of `scanned`
// (the history on screen) and lowers them, in entries first … last, by averaging with
// their neighbours. Returns false when the picture holds nothing to smooth (no change,
// no redraw due).
bool DeletePeaks(std::vector<std::unique_ptr<TIfObj>>& entries, int first, int last,
                 const std::vector<TIfSpeed>& scanned, const PeakScope& scope);

} // namespace brennix
