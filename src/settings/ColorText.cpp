/*
 * Converts colours to settings text and back through one shared name table. Writing looks a colour
 * up by exact value and falls back to hexadecimal; reading tries the names first, then parses a
 * number. Whatever the writer produces, the reader turns back into the same colour.
 */
#include "settings/ColorText.h"

#include "platform/AsciiText.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace brennix {
namespace {

struct NamedColor {
    std::string_view name;
    TColor value;
};

// Red sits in the lowest byte and blue in the third, so clRed is 0x0000FF and clBlue 0xFF0000.
constexpr std::array<NamedColor, 20> kNames{{
    {"clBlack", 0x000000}, {"clMaroon", 0x000080},     {"clGreen", 0x008000},
    {"clOlive", 0x008080}, {"clNavy", 0x800000},       {"clPurple", 0x800080},
    {"clTeal", 0x808000},  {"clGray", 0x808080},       {"clSilver", 0xC0C0C0},
    {"clRed", 0x0000FF},   {"clLime", 0x00FF00},       {"clYellow", 0x00FFFF},
    {"clBlue", 0xFF0000},  {"clFuchsia", 0xFF00FF},    {"clAqua", 0xFFFF00},
    {"clWhite", 0xFFFFFF}, {"clMoneyGreen", 0xC0DCC0}, {"clSkyBlue", 0xF0CAA6},
    {"clCream", 0xF0FBFF}, {"clMedGray", 0xA4A0A0},
}};

} // namespace

std::string ColorToText(TColor color) {
    for (const auto& named : kNames) {
        if (named.value == color) {
            return std::string(named.name);
        }
    }
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "$%08X", static_cast<unsigned>(color));
    return buffer;
}

std::optional<TColor> TextToColor(std::string_view text) {
    for (const auto& named : kNames) {
        if (EqualNoCase(named.name, text)) {
            return named.value;
        }
    }
    bool negative = false;
    std::string_view digits = text;
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // The sign and prefix come off here because from_chars accepts neither "+" nor "$" nor "0x".
    int base = 10;
    if (!digits.empty() && digits.front() == '$') {
        base = 16;
        digits.remove_prefix(1);
    } else if (digits.size() > 2 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) {
        base = 16;
        digits.remove_prefix(2);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint64_t value = 0;
    const auto* end = digits.data() + digits.size();
    const auto result = std::from_chars(digits.data(), end, value, base);
    // Stopping before the end means trailing characters, so "12ab" is refused, as is a bare "0x",
    // which stays decimal and stops at the "x".
    if (result.ec != std::errc() || result.ptr != end) {
        return std::nullopt;
    }
    // Same range as a 32-bit integer: hexadecimal up to eight digits, decimal signed.
    if (base == 16 ? value > 0xFFFFFFFFull : value > (negative ? 0x80000000ull : 0x7FFFFFFFull)) {
        return std::nullopt;
    }
    // Negation wraps modulo 2^32: "-1" gives the bits FFFFFFFF.
    auto color = static_cast<TColor>(value);
    return negative ? static_cast<TColor>(0u - color) : color;
}

} // namespace brennix
