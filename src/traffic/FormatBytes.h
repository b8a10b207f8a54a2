#pragma once

#include <string>
#include <string_view>

namespace brennix {

// Texts of a quantity of bytes (or bytes per second). The unit is chosen at the decimal
// thresholds 10^6, 10^9 and 10^12 but the value is divided by the binary unit (2^20, 2^30,
// 2^40, or 2^10 below 10^6): the program has always shown it so. Rounding is half away
// from zero; the decimal separator is the current locale's unless one is given.
std::string FormatBytes(double value);
std::string FormatBytesShort(double value);
std::string FormatBytesNumber(double value);
std::string FormatBytesRounded(double value);

std::string FormatBytes(double value, std::string_view decimalPoint);
std::string FormatBytesShort(double value, std::string_view decimalPoint);
std::string FormatBytesNumber(double value, std::string_view decimalPoint);
std::string FormatBytesRounded(double value, std::string_view decimalPoint);

} // namespace brennix
