/*
 * Turns the history and window size into the numbers a frame is drawn from: which samples are in
 * view, their largest rates, and the heights of the graph and its sections. WindowStart fixes
 * where WalkBack stops, FindMaxima walks exactly that range, and ScaledHeight later divides by the
 * maxima it returns. The functions keep no state of their own.
 */
#include "graph/FrameValues.h"

#include <algorithm>

namespace brennix {

// Example: W 200, SpeedCounter 50, wrapped, HistoryWidth 1000 gives 50 − 200 = −150, moved up one
// lap to 850. Without wrapping and with W at least SpeedCounter, the start stays 0.
int WindowStart(int W, int SpeedCounter, bool HistoryWrapped, int HistoryWidth) {
    int start = 0;
    if (W < SpeedCounter || HistoryWrapped) {
        start = SpeedCounter - W;
    }
    if (start < 0) {
        start += HistoryWidth;
    }
    // WalkBack stops as soon as its slot equals the start, so an equal start would visit nothing.
    // This happens when W equals HistoryWidth, for example; one slot further on gives almost a
    // full lap.
    if (start == SpeedCounter) {
        start += 1;
    }
    return start;
}

TMaxima FindMaxima(const THistory& h, int windowStart, int drawmode, bool bScaleEqually) {
    TMaxima m;
    if (h.HasSamples()) {
        WalkBack(h, windowStart, [&](int slot) {
            const auto dl = static_cast<long double>(h.DL(slot));
            const auto ul = static_cast<long double>(h.UL(slot));
            if (dl > m.MaxDL) {
                m.MaxDL = dl;
                m.MaxAll = std::max(m.MaxAll, dl);
            }
            if (ul > m.MaxUL) {
                m.MaxUL = ul;
                m.MaxAll = std::max(m.MaxAll, ul);
            }
            return true;
        });
    }
    // The replacement comes before the scales are shared, so an idle direction still has a usable
    // divisor when each keeps its own scale.
    for (long double* value : {&m.MaxAll, &m.MaxUL, &m.MaxDL}) {
        if (*value == 0) {
            *value = 0.001L;
        }
    }
    if (drawmode == 1 || bScaleEqually) {
        m.MaxDL = m.MaxAll;
        m.MaxUL = m.MaxAll;
    }
    return m;
}

bool IsShaded(int iFancyState, int W, int H, int HistoryWidth, int screenHeight) {
    if (iFancyState != 1 && iFancyState != 2) {
        return false;
    }
    // Example: HistoryWidth 1920 and screenHeight 1080 give limits of 640 and 360, so a 700 × 300
    // window is still shaded and a 700 × 400 one is not.
    return !(W > HistoryWidth / 3 && H > screenHeight / 3);
}

int GraphHeightOf(int H, int LabelHeight, bool bSeparate, int iFontState) {
    // The graph and the label band share one row: H 100 and LabelHeight 15 give 86, not 85. A band
    // taller than the window is cut to 0 below.
    const int height = bSeparate && iFontState > 0 ? H - LabelHeight + 1 : H;
    return std::max(height, 0);
}

int SectionHeightOf(int GraphHeight, int drawmode) {
    return drawmode == 1 ? GraphHeight : GraphHeight / 2;
}

int ScaledHeight(long double rate, long double max, int rows) {
    constexpr long double kLimit = 1 << 24;
    const long double height = std::clamp(rate / max * rows, -kLimit, kLimit);
    // Truncating an 80-bit value directly switches the x87 rounding mode twice, which costs
    // more than the rest of a body segment. Go through double and correct the one case where
    // rounding to double crossed an integer.
    int whole = static_cast<int>(static_cast<double>(height));
    // Example: a height a hair under 5 can become exactly 5.0 as a double; whole is then 5, above
    // the real height, and goes back to 4. The other branch does the same for negative heights.
    if (height >= 0 && static_cast<long double>(whole) > height) {
        --whole;
    } else if (height < 0 && static_cast<long double>(whole) < height) {
        ++whole;
    }
    return whole;
}

} // namespace brennix
