/*
 * Formats byte counts in decimal units by integer arithmetic alone, so cutting is exact. ByteText
 * picks the unit with UnitFor and leaves the digits to AmountIn.
 */
#include "history/ByteText.h"

#include <array>

namespace brennix::history {

namespace {

constexpr std::array<ByteUnit, 6> kUnits = {{
    {1, "B"},
    {1000ull, "kB"},
    {1000000ull, "MB"},
    {1000000000ull, "GB"},
    {1000000000000ull, "TB"},
    {1000000000000000ull, "PB"},
}};

} // namespace

ByteUnit UnitFor(std::uint64_t bytes) {
    ByteUnit unit = kUnits[0];
    // The last match wins, so the table must stay in ascending order.
    for (const ByteUnit& u : kUnits) {
        if (bytes >= u.size) {
            unit = u;
        }
    }
    return unit;
}

std::string AmountIn(std::uint64_t bytes, ByteUnit unit, std::string_view decimalPoint) {
    const std::uint64_t whole = bytes / unit.size;
    std::string text = std::to_string(whole);
    if (unit.size > 1 && whole < 10) {
        // 4,970,000,000 in GB leaves 970,000,000, divided by 100,000,000: 9, hence "4.9".
        const std::uint64_t tenths = bytes % unit.size / (unit.size / 10);
        text += decimalPoint;
        text += static_cast<char>('0' + tenths);
    }
    return text;
}

std::string ByteText(std::uint64_t bytes, std::string_view decimalPoint) {
    const ByteUnit unit = UnitFor(bytes);
    return AmountIn(bytes, unit, decimalPoint) + " " + std::string(unit.name);
}

} // namespace brennix::history
