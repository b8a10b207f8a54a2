#pragma once

#include <string>

namespace brennix {

// Short texts of a quantity of bytes (or bytes per second). The unit is chosen at the
// decimal thresholds 10^6, 10^9, 10^12 but the value is divided by the binary unit.
std::string FormatBytes(double value);        // "1.5 kB", "2.38 MB"
std::string FormatBytesShort(double value);   // "2k", "2.38M"
std::string FormatBytesNumber(double value);  // "1.5", "2.38"
std::string FormatBytesRounded(double value); // "2", "2"

} // namespace brennix
