/*
 * Asks Windows for the user's decimal separator and falls back to a plain dot.
 */
#include "platform/win/DecimalPoint.h"

#include "platform/win/WideText.h"

#include <windows.h>

namespace brennix {

std::string UserDecimalPoint() {
    wchar_t text[8] = {};
    const int length = ::GetLocaleInfoEx(LOCALE_NAME_USER_DEFAULT, LOCALE_SDECIMAL, text, 8);
    // The length counts the closing null: 0 is a failure, 1 an empty separator.
    if (length <= 1) {
        return ".";
    }
    return WideToUtf8(std::wstring_view(text, static_cast<std::size_t>(length - 1)));
}

} // namespace brennix
