/*
 * Finds peak slots in one displayed history and flattens those same slots in a range of catalogue
 * entries. DeletePeaks walks the ring backwards from the current slot to a computed stop slot and
 * passes both directions to Consider; Smooth then rewrites the samples in place. Slot 0 doubles as
 * "no peak", so it is walked but never smoothed.
 */
#include "traffic/PeakSmoothing.h"

#include <algorithm>

namespace brennix {

namespace {

struct Peaks {
    float max = 0;
    int largest = 0; // slot 0 means none
    int second = 0;
};

using Field = std::uint64_t TIfSpeed::*;

// Slots outside the vector read as 0, so callers may ask for a neighbour past either end.
std::uint64_t At(const std::vector<TIfSpeed>& samples, int slot, Field field) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= samples.size()) {
        return 0;
    }
    return samples[static_cast<std::size_t>(slot)].*field;
}

void Consider(Peaks& peaks, std::uint64_t value, int slot) {
    // The comparison is strict, so of equal peaks the first one met on the backward walk is kept.
    if (static_cast<float>(value) > peaks.max) {
        peaks.second = peaks.largest;
        peaks.largest = slot;
        peaks.max = static_cast<float>(value);
    }
}

void Smooth(std::vector<TIfSpeed>& samples, int i, int speedCounter, Field field) {
    if (i <= 0 || static_cast<std::size_t>(i) >= samples.size()) {
        return;
    }
    // Three 64-bit rates can exceed 64 bits together.
    __extension__ using Wide = unsigned __int128;
    const Wide before = At(samples, i - 1, field);
    const Wide here = At(samples, i, field);
    // The slot just before the current one leaves out its right neighbour. Rates 10, 40, 10 turn
    // the middle into 20; with the right one left out it becomes 25.
    const Wide result = i == speedCounter - 1 ? (here + before) / 2
                                              : (before + here + At(samples, i + 1, field)) / 3;
    samples[static_cast<std::size_t>(i)].*field = static_cast<std::uint64_t>(result);
}

} // namespace

bool DeletePeaks(std::vector<std::unique_ptr<TIfObj>>& entries, int first, int last,
                 const std::vector<TIfSpeed>& scanned, const PeakScope& scope) {
    const int sc = scope.speedCounter;
    int stop = 0;
    // The walk ends before reading stop. With sc 5, a picture of 20 and a wrapped history of 99,
    // stop is -15 + 99 = 84, so slots 5 to 0 and then 99 to 85 are read.
    if (scope.pictureWidth < sc || scope.historyWrapped) {
        stop = sc - scope.pictureWidth;
    }
    if (stop < 0) {
        stop += scope.historyWidth;
    }
    // A picture as wide as a wrapped history puts stop on sc, and the walk would not start; one
    // slot further on, it covers nearly the whole lap.
    if (stop == sc) {
        ++stop;
    }
    first = std::max(first, 0);
    last = std::min(last, static_cast<int>(entries.size()) - 1);
    Peaks down;
    Peaks up;
    for (int k = first; k <= last; ++k) {
        if ((sc > 0 || scope.historyWrapped) && sc != stop) {
            // The walk is bounded by one lap: a stop slot beyond the lap would never be met.
            const int lap = std::max(scope.historyWidth, sc) + 1;
            int m = sc;
            for (int steps = 0; m != stop && steps < lap; ++steps) {
                Consider(down, At(scanned, m, &TIfSpeed::DLSpeed), m);
                Consider(up, At(scanned, m, &TIfSpeed::ULSpeed), m);
                m = m == 0 ? scope.historyWidth : m - 1;
            }
        }
        // Checked before the first entry is changed, so returning false leaves all samples as they
        // were.
        if (scope.maxAll < 0.1L) {
            return false;
        }
        auto& samples = entries[static_cast<std::size_t>(k)]->SArr;
        Smooth(samples, down.largest, sc, &TIfSpeed::DLSpeed);
        Smooth(samples, up.largest, sc, &TIfSpeed::ULSpeed);
        Smooth(samples, down.second, sc, &TIfSpeed::DLSpeed);
        Smooth(samples, up.second, sc, &TIfSpeed::ULSpeed);
    }
    return true;
}

} // namespace brennix
