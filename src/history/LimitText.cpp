/*
 * Converts a data limit between typed text in GB with at most one decimal and a byte count. Both
 * directions count in whole tenths of a GB, so no floating-point rounding enters.
 * LimitBytesFromText returns nothing for text it cannot read exactly, rather than guess.
 */
#include "history/LimitText.h"

#include <limits>

namespace brennix::history {

namespace {

constexpr std::uint64_t kTenth = kBytesPerGB / 10;
// The most tenths that still fit in bytes.
constexpr std::uint64_t kMostTenths = std::numeric_limits<std::uint64_t>::max() / kTenth;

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
    // The caller's decimal point is tried first, then a full stop. "12." is refused here, and ".5"
    // and "1.25" just below.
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
    if (whole.empty() || fraction.size() > 1) {
        return std::nullopt;
    }
    std::uint64_t tenths = 0;
    for (const char c : whole) {
        if (!IsDigit(c) || tenths > kMostTenths / 10 / 10) {
            return std::nullopt;
        }
        tenths = tenths * 10 + static_cast<std::uint64_t>(c - '0');
    }
    // Until here the value counts whole GB: for "12.5", 12 becomes 120 and the fraction makes it
    // 125.
    tenths *= 10;
    if (!fraction.empty()) {
        if (!IsDigit(fraction.front())) {
            return std::nullopt;
        }
        tenths += static_cast<std::uint64_t>(fraction.front() - '0');
    }
    // Zero is refused like unreadable text.
    if (tenths == 0) {
        return std::nullopt;
    }
    return tenths * kTenth;
}

std::string LimitText(std::uint64_t bytes, std::string_view decimalPoint) {
    // Adding half a tenth rounds to the nearest one.
    const std::uint64_t tenths = (bytes + kTenth / 2) / kTenth;
    return std::to_string(tenths / 10) + std::string(decimalPoint) + std::to_string(tenths % 10);
}

} // namespace brennix::history
