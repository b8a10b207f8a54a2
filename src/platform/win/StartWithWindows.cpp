/*
 * Turns starting at sign-in on or off through one value under the user's Run key, and reads back
 * what that value holds. SetStartWithWindows stores the quoted command that RunCommandFor builds,
 * so the text StartWithWindowsCommand returns can be compared with it. Nothing is cached: both go
 * to the registry on each call.
 */
#include "platform/win/StartWithWindows.h"

#include "platform/win/WideText.h"

#include <windows.h>

namespace brennix {

std::string RunCommandFor(std::string_view executable) {
    std::string command;
    command.reserve(executable.size() + 2);
    command.push_back('"');
    command.append(executable);
    command.push_back('"');
    return command;
}

long SetStartWithWindows(bool on, std::string_view executable) {
    HKEY key = nullptr;
    LONG status = RegCreateKeyExW(HKEY_CURRENT_USER, kRunKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                                  &key, nullptr);
    if (status != ERROR_SUCCESS) {
        return status;
    }
    if (on) {
        const std::wstring command = Utf8ToWide(RunCommandFor(executable));
        // The size is in bytes and counts the terminating zero: a command of 10 characters is
        // stored as 22 bytes.
        status = RegSetValueExW(key, kRunValueName, 0, REG_SZ,
                                reinterpret_cast<const BYTE*>(command.c_str()),
                                static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
    } else {
        status = RegDeleteValueW(key, kRunValueName);
        if (status == ERROR_FILE_NOT_FOUND) {
            status = ERROR_SUCCESS;
        }
    }
    RegCloseKey(key);
    return status;
}

std::string StartWithWindowsCommand() {
    DWORD bytes = 0;
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName, RRF_RT_REG_SZ, nullptr, nullptr,
                     &bytes) != ERROR_SUCCESS ||
        bytes < sizeof(wchar_t)) {
        return {};
    }
    std::wstring command(bytes / sizeof(wchar_t), L'\0');
    if (RegGetValueW(HKEY_CURRENT_USER, kRunKey, kRunValueName, RRF_RT_REG_SZ, nullptr,
                     command.data(), &bytes) != ERROR_SUCCESS) {
        return {};
    }
    // The size read above counts the terminating zero too, so the text is cut at the first zero;
    // otherwise that zero would stay in the string.
    command.resize(wcsnlen(command.c_str(), command.size()));
    return WideToUtf8(command);
}

} // namespace brennix
