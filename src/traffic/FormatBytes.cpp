#include "traffic/FormatBytes.h"

#include <QLocale>
#include <cmath>
#include <cstdio>

namespace brennix {

namespace {

enum class Style { Long, Short, Number, Rounded };

struct Scale {
    double divisor;
    int decimals;      // of the long, short and number texts
    int shortDecimals; // the short text shows whole kilobytes
    const char* longUnit;
    const char* shortUnit;
};

Scale ScaleFor(double value) {
    if (value >= 1e12) {
        return {1099511627776.0, 3, 3, " TB", "T"};
    }
    if (value >= 1e9) {
        return {1073741824.0, 2, 2, " GB", "G"};
    }
    if (value >= 1e6) {
        return {1048576.0, 2, 2, " MB", "M"};
    }
    return {1024.0, 1, 0, " kB", "k"};
}

std::string Format(double value, Style style, std::string_view decimalPoint) {
    const Scale scale = ScaleFor(value);
    const int decimals = style == Style::Rounded ? 0
                         : style == Style::Short ? scale.shortDecimals
                                                 : scale.decimals;
    // printf rounds halves to even; the program rounds them away from zero.
    const double factor = std::pow(10.0, decimals);
    const double rounded = std::round(value / scale.divisor * factor) / factor;
    char digits[64];
    std::snprintf(digits, sizeof digits, "%1.*f", decimals, rounded);
    std::string text(digits);
    if (const auto dot = text.find('.'); dot != std::string::npos) {
        text.replace(dot, 1, decimalPoint);
    }
    if (style == Style::Long) {
        text += scale.longUnit;
    } else if (style == Style::Short) {
        text += scale.shortUnit;
    }
    return text;
}

std::string LocaleDecimalPoint() {
    return QLocale().decimalPoint().toStdString();
}

} // namespace

std::string FormatBytes(double value, std::string_view decimalPoint) {
    return Format(value, Style::Long, decimalPoint);
}
std::string FormatBytesShort(double value, std::string_view decimalPoint) {
    return Format(value, Style::Short, decimalPoint);
}
std::string FormatBytesNumber(double value, std::string_view decimalPoint) {
    return Format(value, Style::Number, decimalPoint);
}
std::string FormatBytesRounded(double value, std::string_view decimalPoint) {
    return Format(value, Style::Rounded, decimalPoint);
}

std::string FormatBytes(double value) {
    return FormatBytes(value, LocaleDecimalPoint());
}
std::string FormatBytesShort(double value) {
    return FormatBytesShort(value, LocaleDecimalPoint());
}
std::string FormatBytesNumber(double value) {
    return FormatBytesNumber(value, LocaleDecimalPoint());
}
std::string FormatBytesRounded(double value) {
    return FormatBytesRounded(value, LocaleDecimalPoint());
}

} // namespace brennix
