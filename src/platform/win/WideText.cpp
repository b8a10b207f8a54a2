/*
 * Converts between UTF-8 and UTF-16 in two passes, the first measuring the result and the second
 * filling it.
 */
#include "platform/win/WideText.h"

#include <algorithm>
#include <windows.h>

namespace brennix {

std::wstring Utf8ToWide(std::string_view text) {
    // The system call rejects a length of zero as an error, so empty text is answered here.
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
    return wide;
}

std::string WideToUtf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int size = static_cast<int>(text.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring NativePath(std::string_view path) {
    std::wstring wide = Utf8ToWide(path);
    std::replace(wide.begin(), wide.end(), L'/', L'\\');
    return wide;
}

// Returns a view into `text`, not a copy. With 3 units, "ab" followed by the pair D83D DE00 would
// end on D83D, so only "ab" is kept.
std::wstring_view CutToUnits(std::wstring_view text, std::size_t units) {
    if (text.size() <= units) {
        return text;
    }
    const bool splitsPair = units > 0 && text[units - 1] >= 0xD800 && text[units - 1] <= 0xDBFF;
    return text.substr(0, splitsPair ? units - 1 : units);
}

} // namespace brennix
