#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brennix::history {

// Data limits are set in the gigabytes the program's quantity texts show (2^30 bytes, as their
// megabyte is 2^20), to a tenth of one, so a limit typed as "10" reads "10.00 GB" wherever it
// is shown.
inline constexpr std::uint64_t kBytesPerGB = std::uint64_t{1} << 30;

// The limit a person typed in gigabytes ("100", "2.5", or "2,5" where the decimal point is a
// comma) in bytes, to the nearest byte; nothing for an empty, zero, negative or other text,
// one with more than one decimal, or one too large for a byte count.
std::optional<std::uint64_t> LimitBytesFromText(std::string_view text,
                                                std::string_view decimalPoint);

// A limit as the editor shows it: gigabytes to the nearest tenth, "100.0". A limit typed in
// the editor reads back as typed.
std::string LimitText(std::uint64_t bytes, std::string_view decimalPoint);

} // namespace brennix::history
