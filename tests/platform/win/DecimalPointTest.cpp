#include "platform/win/DecimalPoint.h"
#include "traffic/FormatBytes.h"

#include <gtest/gtest.h>
#include <windows.h>

using namespace brennix;

namespace {

// The user's decimal separator as Region settings store it.
bool StoreDecimalSeparator(const wchar_t* separator) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, L"Control Panel\\International", 0, KEY_SET_VALUE,
                        &key) != ERROR_SUCCESS) {
        return false;
    }
    const auto bytes = static_cast<DWORD>((wcslen(separator) + 1) * sizeof(wchar_t));
    const bool ok =
        ::RegSetValueExW(key, L"sDecimal", 0, REG_SZ, reinterpret_cast<const BYTE*>(separator),
                         bytes) == ERROR_SUCCESS;
    ::RegCloseKey(key);
    return ok;
}

} // namespace

// The registry value is set before the first look-up of this program, as a user's Region
// setting is there before the program starts.
TEST(UserDecimalPoint, FollowsTheRegionSettings) {
    ASSERT_TRUE(StoreDecimalSeparator(L","));
    const std::string separator = UserDecimalPoint();
    StoreDecimalSeparator(L".");
    EXPECT_EQ(separator, ",");
    SetDisplayDecimalPoint(separator);
    EXPECT_EQ(FormatBytes(1536.0), "1,5 kB");
    SetDisplayDecimalPoint(".");
}
