#pragma once

#include <string>
#include <string_view>

namespace brennix {

// Texts of a quantity of bytes (or bytes per second). The unit is chosen at the decimal
// thresholds 10^6, 10^9 and 10^12 but the value is divided by the binary unit (2^20, 2^30,
// 2^40, or 2^10 below 10^6). Rounding is half away from zero; no thousands separators. The
// decimal separator is the display's (see SetDisplayDecimalPoint) unless one is given. The
// digits never depend on the C library's locale.
std::string FormatBytes(double value);
std::string FormatBytesShort(double value);
std::string FormatBytesNumber(double value);
std::string FormatBytesRounded(double value);

std::string FormatBytes(double value, std::string_view decimalPoint);
std::string FormatBytesShort(double value, std::string_view decimalPoint);
std::string FormatBytesNumber(double value, std::string_view decimalPoint);
std::string FormatBytesRounded(double value, std::string_view decimalPoint);

// The decimal separator of the user's locale, which the shell reads at start and again when
// the locale changes; "." until then. Kept, so a frame's texts need no locale look-up. Called
// on the thread that formats.
void SetDisplayDecimalPoint(std::string_view decimalPoint);
std::string_view DisplayDecimalPoint();

} // namespace brennix
