#include "settings/ProfileFile.h"

#include "platform/AsciiText.h"

#include <algorithm>
#include <cstdint>

namespace brennix {
namespace {

std::string_view Trim(std::string_view s) {
    return TrimBlanks(s);
}

bool IsQuote(char c) {
    return c == '"' || c == '\'';
}

// A section header "[name]" gives its trimmed name.
bool SectionName(std::string_view line, std::string_view& name) {
    line = Trim(line);
    if (line.empty() || line.front() != '[') {
        return false;
    }
    const auto close = line.find(']');
    if (close == std::string_view::npos) {
        return false;
    }
    name = Trim(line.substr(1, close - 1));
    return true;
}

// A "key=value" line gives its trimmed key and its raw value.
bool KeyLine(std::string_view line, std::string_view& key, std::string_view& value) {
    const auto trimmed = Trim(line);
    if (trimmed.empty() || trimmed.front() == ';' || trimmed.front() == '[') {
        return false;
    }
    const auto eq = trimmed.find('=');
    if (eq == std::string_view::npos) {
        return false;
    }
    key = Trim(trimmed.substr(0, eq));
    value = trimmed.substr(eq + 1);
    return !key.empty();
}

std::string CleanValue(std::string_view raw) {
    auto v = Trim(raw);
    if (v.size() >= 2 && IsQuote(v.front()) && v.front() == v.back()) {
        v = v.substr(1, v.size() - 2);
    }
    return CutToCharacters(v, ProfileFile::kValueLimit);
}

// A value that reading would change (surrounding blanks or quotes) is protected by one
// more pair of quotes, so that what is written is exactly what is read back.
std::string ProtectValue(std::string_view value) {
    const bool blankEdge = !value.empty() && (IsBlank(value.front()) || IsBlank(value.back()));
    const bool quoted =
        value.size() >= 2 && IsQuote(value.front()) && value.front() == value.back();
    if (blankEdge || quoted) {
        std::string quoted;
        quoted.reserve(value.size() + 2);
        quoted.push_back('"');
        quoted.append(value);
        quoted.push_back('"');
        return quoted;
    }
    return std::string(value);
}

} // namespace

std::string CutToCharacters(std::string_view text, std::size_t limit) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if ((byte & 0xC0) != 0x80) { // the first byte of a character
            if (chars == limit) {
                return std::string(text.substr(0, i));
            }
            ++chars;
        }
    }
    return std::string(text);
}

int ParseProfileInt(std::string_view text, bool* ok) {
    std::size_t i = 0;
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    bool negative = false;
    while (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = negative != (text[i] == '-');
        ++i;
    }
    unsigned base = 10;
    if (i + 1 < text.size() && text[i] == '0') {
        const char p = LowerAscii(text[i + 1]);
        if (p == 'x') {
            base = 16;
        } else if (p == 'o') {
            base = 8;
        } else if (p == 'b') {
            base = 2;
        }
        if (base != 10) {
            i += 2;
        }
    }
    std::uint32_t value = 0;
    bool any = false;
    for (; i < text.size(); ++i) {
        const char c = LowerAscii(text[i]);
        unsigned digit = 0;
        if (c >= '0' && c <= '9') {
            digit = static_cast<unsigned>(c - '0');
        } else if (c >= 'a' && c <= 'f') {
            digit = static_cast<unsigned>(c - 'a' + 10);
        } else {
            break;
        }
        if (digit >= base) {
            break;
        }
        value = value * base + digit; // a 32-bit number: wraps modulo 2^32
        any = true;
    }
    if (ok != nullptr) {
        *ok = any;
    }
    if (negative) {
        value = 0u - value;
    }
    return static_cast<int>(value);
}

ProfileFile::ProfileFile(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        bom_ = true;
        text.remove_prefix(3);
    }
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) {
            end = text.size();
        }
        auto line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        lines_.emplace_back(line);
        start = end + 1;
    }
}

ProfileFile::Found ProfileFile::FindKey(std::string_view section, std::string_view key) const {
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (SectionName(lines_[i], name)) {
            inSection = EqualNoCase(name, section);
            continue;
        }
        std::string_view k;
        std::string_view v;
        if (inSection && KeyLine(lines_[i], k, v) && EqualNoCase(k, key)) {
            return {static_cast<std::ptrdiff_t>(i)};
        }
    }
    return {};
}

bool ProfileFile::HasKey(std::string_view section, std::string_view key) const {
    return FindKey(section, key).line >= 0;
}

bool ProfileFile::HasSection(std::string_view section) const {
    std::string_view name;
    return std::any_of(lines_.begin(), lines_.end(), [&](const std::string& line) {
        return SectionName(line, name) && EqualNoCase(name, section);
    });
}

std::string ProfileFile::ReadString(std::string_view section, std::string_view key,
                                    std::string_view fallback) const {
    const auto found = FindKey(section, key);
    if (found.line < 0) {
        return CutToCharacters(fallback, kValueLimit);
    }
    std::string_view k;
    std::string_view v;
    KeyLine(lines_[static_cast<std::size_t>(found.line)], k, v);
    return CleanValue(v);
}

int ProfileFile::ReadInt(std::string_view section, std::string_view key, int fallback) const {
    const auto text = ReadString(section, key, "");
    if (text.empty()) {
        return fallback;
    }
    return ParseProfileInt(text);
}

void ProfileFile::WriteString(std::string_view section, std::string_view key,
                              std::string_view value) {
    // A line feed inside a value would split the line; a carriage return is kept, since only
    // one at the very end of a line belongs to the line break.
    std::string flat(value);
    for (auto& c : flat) {
        if (c == '\n') {
            c = ' ';
        }
    }
    std::string line = std::string(key) + "=" + ProtectValue(flat);
    const auto found = FindKey(section, key);
    if (found.line >= 0) {
        lines_[static_cast<std::size_t>(found.line)] = std::move(line);
        return;
    }
    // Append after the last non-blank line of the first matching section.
    std::ptrdiff_t sectionLine = -1;
    std::ptrdiff_t insertAfter = -1;
    bool inSection = false;
    for (std::size_t i = 0; i < lines_.size(); ++i) {
        std::string_view name;
        if (SectionName(lines_[i], name)) {
            if (inSection) {
                break;
            }
            inSection = sectionLine < 0 && EqualNoCase(name, section);
            if (inSection) {
                sectionLine = static_cast<std::ptrdiff_t>(i);
                insertAfter = sectionLine;
            }
            continue;
        }
        if (inSection && !Trim(lines_[i]).empty()) {
            insertAfter = static_cast<std::ptrdiff_t>(i);
        }
    }
    if (sectionLine < 0) {
        while (!lines_.empty() && Trim(lines_.back()).empty()) {
            lines_.pop_back();
        }
        if (!lines_.empty()) {
            lines_.emplace_back();
        }
        std::string header(1, '[');
        header.append(section);
        header.push_back(']');
        lines_.push_back(std::move(header));
        lines_.push_back(std::move(line));
        return;
    }
    lines_.insert(lines_.begin() + insertAfter + 1, std::move(line));
}

std::string ProfileFile::Text(LineEnd end) const {
    const std::string_view lineEnd = end == LineEnd::CrLf ? "\r\n" : "\n";
    std::string out = bom_ ? "\xEF\xBB\xBF" : "";
    for (const auto& line : lines_) {
        out += line;
        out += lineEnd;
    }
    return out;
}

} // namespace brennix
