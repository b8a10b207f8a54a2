#include "graph/Shading.h"

#include <algorithm>
#include <cmath>

namespace brennix {
namespace {

int Byte(TColor colour, int index) {
    return static_cast<int>((colour >> (8 * index)) & 0xFFu);
}

TColor Pack(int r, int g, int b) {
    return static_cast<TColor>(r) | (static_cast<TColor>(g) << 8) | (static_cast<TColor>(b) << 16);
}

} // namespace

TColor Darker(TColor Color, int val, int max) {
    // A section of no rows (max 0) darkens by nothing rather than by a NaN.
    const int t = max == 0 ? 0 : static_cast<int>(static_cast<double>(val) / max * 255.0);
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        bytes[i] = std::max((Byte(Color, i) - t) / 2, 0);
    }
    return Pack(bytes[0], bytes[1], bytes[2]);
}

TColor Lighter(TColor color, int val, int max) {
    // A scale of nothing (max 0) brightens by nothing, as Darker darkens by nothing.
    if (max == 0) {
        return Pack(Byte(color, 0), Byte(color, 1), Byte(color, 2));
    }
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        const int v = Byte(color, i);
        bytes[i] = std::min(v + static_cast<int>(static_cast<double>(val) / max * v), 255);
    }
    return Pack(bytes[0], bytes[1], bytes[2]);
}

TColor BlendColors(TColor col1, TColor col2, int val, int max) {
    // A blend over a scale of nothing (max 0) has not moved from the first colour.
    if (max == 0) {
        return Pack(Byte(col1, 0), Byte(col1, 1), Byte(col1, 2));
    }
    int bytes[3];
    for (int i = 0; i < 3; ++i) {
        const double mixed = (static_cast<double>(max - val) * Byte(col1, i) +
                              static_cast<double>(val) * Byte(col2, i)) /
                             max;
        // nearbyint rounds halves to even in the default rounding mode.
        bytes[i] = static_cast<int>(std::nearbyint(mixed)) & 0xFF;
    }
    return Pack(bytes[0], bytes[1], bytes[2]);
}

TColor Lighter(TColor col1, TColor col2, int val, int max) {
    return BlendColors(col1, col2, val, max);
}

} // namespace brennix
