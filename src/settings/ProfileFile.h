#pragma once

#include "platform/LineEnd.h"

#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// An INI document held in memory with the semantics of the classic profile functions:
// section and key names match without regard to ASCII letter case, the first matching
// section and key win, values are trimmed and lose one pair of surrounding quotes, a value
// is cut to 259 characters, and a write touches only its own line (creating the section or
// key at the end when missing). Everything else in the text is kept as it was. Lines may end
// in "\n" or "\r\n", mixed; the text is written with one line end throughout.
class ProfileFile {
public:
    static constexpr std::size_t kValueLimit = 259;

    ProfileFile() = default;
    explicit ProfileFile(std::string_view text);

    // The key's value, or `fallback` when the section or key is missing. A key that is
    // present with an empty value gives an empty text.
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;

    // The key's value as an integer: `fallback` when the key is missing or empty; otherwise
    // the leading number (decimal, or 0x/0o/0b prefixed, with an optional sign), 0 when the
    // text does not start with one. Wraps like a 32-bit integer.
    int ReadInt(std::string_view section, std::string_view key, int fallback) const;

    bool HasKey(std::string_view section, std::string_view key) const;

    // Whether a header of the section is there (keys or not).
    bool HasSection(std::string_view section) const;

    void WriteString(std::string_view section, std::string_view key, std::string_view value);

    std::string Text(LineEnd end = LineEnd::Lf) const;

private:
    struct Found {
        std::ptrdiff_t line = -1;
    };
    Found FindKey(std::string_view section, std::string_view key) const;

    std::vector<std::string> lines_;
    bool bom_ = false;
};

// The leading integer of an integer value: blanks, any signs, then decimal digits, or
// "0x", "0o" or "0b" and digits of that base, up to the first other character; 32 bits,
// wrapping modulo 2^32. `ok` is false when no digit was found.
int ParseProfileInt(std::string_view text, bool* ok = nullptr);

// Cuts `text` after `limit` UTF-8 characters without splitting one.
std::string CutToCharacters(std::string_view text, std::size_t limit);

} // namespace brennix
