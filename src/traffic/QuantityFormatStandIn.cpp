// Stand-in for the quantity texts until the traffic layer delivers its own; the graph needs
// them for labels and the tray tip. Remove this file when the traffic implementation lands.
#include "traffic/QuantityFormat.h"

#include <cmath>
#include <cstdio>

namespace brennix {
namespace {

struct Scaled {
    double value;
    int decimals;
    const char* unit;
    const char* letter;
};

Scaled Scale(double v) {
    if (v >= 1e12) {
        return {v / 1099511627776.0, 3, " TB", "T"};
    }
    if (v >= 1e9) {
        return {v / 1073741824.0, 2, " GB", "G"};
    }
    if (v >= 1e6) {
        return {v / 1048576.0, 2, " MB", "M"};
    }
    return {v / 1024.0, 1, " kB", "k"};
}

// printf rounds halves to even; the texts round halves away from zero.
std::string Fixed(double value, int decimals) {
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::round(value * factor) / factor;
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%1.*f", decimals, rounded);
    return buffer; // snprintf already writes the locale's decimal separator
}

} // namespace

std::string FormatBytes(double value) {
    const Scaled s = Scale(value);
    return Fixed(s.value, s.decimals) + s.unit;
}

std::string FormatBytesShort(double value) {
    const Scaled s = Scale(value);
    return Fixed(s.value, value >= 1e6 ? s.decimals : 0) + s.letter;
}

std::string FormatBytesNumber(double value) {
    const Scaled s = Scale(value);
    return Fixed(s.value, s.decimals);
}

std::string FormatBytesRounded(double value) {
    return Fixed(Scale(value).value, 0);
}

} // namespace brennix
