/*
 * Formats byte quantities through one routine, Format, to which the public functions pass only a
 * different Style. Format takes divisor, unit and decimals from ScaleFor, rounds, prints the
 * digits and then puts in the wanted decimal separator. The overloads without a separator use the
 * stored one, so a change made by SetDisplayDecimalPoint shows in texts formatted afterwards.
 */
#include "traffic/FormatBytes.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace brennix {

namespace {

enum class Style { Long, Short, Number, Rounded };

struct Scale {
    double divisor;
    int decimals;      // of the long, short and number texts
    int shortDecimals; // the short text shows whole kilobytes
    std::string_view longUnit;
    std::string_view shortUnit;
};

// Each threshold lies below its binary divisor, so a value just past it shows less than one unit:
// 999999 gives "976.6 kB" but 1000000 gives "0.95 MB". Negative values match no threshold and stay
// in kB whatever their size.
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

// Sign, every integer digit of the largest double, point and the most decimals shown.
constexpr int kMaxDigits = 1 + std::numeric_limits<double>::max_exponent10 + 1 + 1 + 3;

std::string& StoredDecimalPoint() {
    static std::string decimalPoint = ".";
    return decimalPoint;
}

std::string Format(double value, Style style, std::string_view decimalPoint) {
    const Scale scale = ScaleFor(value);
    const int decimals = style == Style::Rounded ? 0
                         : style == Style::Short ? scale.shortDecimals
                                                 : scale.decimals;
    // Written with a fixed number of decimals, an exact half would go to the even neighbour
    // (2.5 to "2"); the program rounds halves away from zero, so the value is rounded first.
    const double factor = std::pow(10.0, decimals);
    // For example, 2560 in the short style is 2.5 before rounding and becomes "3k"; in the long
    // style it is scaled to 25, stays exact and becomes "2.5 kB".
    const double rounded = std::round(value / scale.divisor * factor) / factor;
    char digits[kMaxDigits];
    // to_chars writes '.' in every locale, which the search below relies on. The buffer has room
    // for the largest finite double, so the call's error code is not consulted.
    const auto end =
        std::to_chars(digits, digits + sizeof digits, rounded, std::chars_format::fixed, decimals)
            .ptr;
    const std::string_view number(digits, static_cast<std::size_t>(end - digits));
    const std::string_view unit = style == Style::Long    ? scale.longUnit
                                  : style == Style::Short ? scale.shortUnit
                                                          : std::string_view();

    std::string text;
    text.reserve(number.size() + decimalPoint.size() + unit.size());
    // Texts with 0 decimals, such as short kilobytes, contain no point to replace.
    if (const auto point = number.find('.'); point != std::string_view::npos) {
        text.append(number.substr(0, point)).append(decimalPoint).append(number.substr(point + 1));
    } else {
        text.append(number);
    }
    text.append(unit);
    return text;
}

} // namespace

void SetDisplayDecimalPoint(std::string_view decimalPoint) {
    StoredDecimalPoint().assign(decimalPoint);
}
// The view refers to the stored string itself, so do not keep it across a call to
// SetDisplayDecimalPoint.
std::string_view DisplayDecimalPoint() {
    return StoredDecimalPoint();
}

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
    return FormatBytes(value, DisplayDecimalPoint());
}
std::string FormatBytesShort(double value) {
    return FormatBytesShort(value, DisplayDecimalPoint());
}
std::string FormatBytesNumber(double value) {
    return FormatBytesNumber(value, DisplayDecimalPoint());
}
std::string FormatBytesRounded(double value) {
    return FormatBytesRounded(value, DisplayDecimalPoint());
}

} // namespace brennix
