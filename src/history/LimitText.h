#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brennix::history {

// Data limits are set in gigabytes of 10^9 bytes, to a tenth of one.
inline constexpr std::uint64_t kBytesPerGB = 1'000'000'000;

// The limit a person typed in gigabytes ("100", "2.5", or "2,5" where the decimal point is a
// comma), kept to whole tenths; nothing for an empty, zero, negative or other text, or one
// with more than one decimal.
std::optional<std::uint64_t> LimitBytesFromText(std::string_view text,
                                                std::string_view decimalPoint);

// A limit as the editor shows it: gigabytes with one decimal, "100.0".
std::string LimitText(std::uint64_t bytes, std::string_view decimalPoint);

} // namespace brennix::history
