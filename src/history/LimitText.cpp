/*
 * Converts a typed gigabyte figure to bytes and back with integers alone, so no floating-point
 * error creeps in. LimitBytesFromText splits the text at the decimal point, checks both halves and
 * hands them to Bytes; LimitText goes the other way through a count of tenths.
 */
#include "history/LimitText.h"

#include <limits>

namespace brennix::history {

namespace {

// The most whole gigabytes that, with any tenth, still fit in a byte count.
constexpr std::uint64_t kMostWhole =
    (std::numeric_limits<std::uint64_t>::max() - kBytesPerGB) / kBytesPerGB;

// A gigabyte's tenth is no whole number of bytes: tenths are rounded to the nearest byte.
constexpr std::uint64_t Bytes(std::uint64_t whole, std::uint64_t tenth) {
    // For 0.1 this gives (1073741824 + 5) / 10 = 107374182 bytes, which LimitText rounds back to
    // "0.1".
    return whole * kBytesPerGB + (tenth * kBytesPerGB + 5) / 10;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

} // namespace

std::optional<std::uint64_t> LimitBytesFromText(std::string_view text,
                                                std::string_view decimalPoint) {
    text = Trimmed(text);
    std::string_view whole = text;
    std::string_view fraction;
    // A full stop is accepted beside the given decimal point, which is tried first. An empty point
    // is passed over, since it would match at position 0.
    for (const std::string_view point : {decimalPoint, std::string_view(".")}) {
        if (const auto at = text.find(point); !point.empty() && at != std::string_view::npos) {
            whole = text.substr(0, at);
            fraction = text.substr(at + point.size());
            if (fraction.empty()) {
                return std::nullopt;
            }
            break;
        }
    }
    // ".5" and "2.55" end here; "2." has already failed above.
    if (whole.empty() || fraction.size() > 1) {
        return std::nullopt;
    }
    std::uint64_t gigabytes = 0;
    for (const char c : whole) {
        if (!IsDigit(c) || gigabytes > kMostWhole / 10) {
            return std::nullopt;
        }
        gigabytes = gigabytes * 10 + static_cast<std::uint64_t>(c - '0');
        // Checked after each digit, so a long run of digits is refused before the number can wrap.
        if (gigabytes > kMostWhole) {
            return std::nullopt;
        }
    }
    std::uint64_t tenth = 0;
    if (!fraction.empty()) {
        if (!IsDigit(fraction.front())) {
            return std::nullopt;
        }
        tenth = static_cast<std::uint64_t>(fraction.front() - '0');
    }
    if (gigabytes == 0 && tenth == 0) {
        return std::nullopt;
    }
    return Bytes(gigabytes, tenth);
}

std::string LimitText(std::uint64_t bytes, std::string_view decimalPoint) {
    // Whole gigabytes and the remainder are scaled apart because bytes * 10 could overflow.
    // Rounding in tenths lets a carry through: 9.96 GB becomes 90 + 10 = 100 tenths, "10.0".
    const std::uint64_t tenths =
        bytes / kBytesPerGB * 10 + (bytes % kBytesPerGB * 10 + kBytesPerGB / 2) / kBytesPerGB;
    return std::to_string(tenths / 10) + std::string(decimalPoint) + std::to_string(tenths % 10);
}

} // namespace brennix::history
