#include "app/win/WinSingleInstance.h"

#include "platform/win/WideText.h"

#include <cstdint>
#include <cwctype>

#include <windows.h>

namespace {

// The settings file's own name, the same however its path is spelled in letter case (Windows
// paths ignore case): FNV-1a over the full path in upper case, in hexadecimal.
std::wstring NameOf(const std::string& settingsPath) {
    std::wstring path = brennix::Utf8ToWide(settingsPath);
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
    if (n > 0 && n < MAX_PATH * 4) {
        path.assign(full, n);
    }
    std::uint64_t hash = 1469598103934665603ull;
    for (const wchar_t c : path) {
        hash = (hash ^ static_cast<std::uint64_t>(std::towupper(c == L'/' ? L'\\' : c))) *
               1099511628211ull;
    }
    wchar_t text[17];
    swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(hash));
    return text;
}

} // namespace

TWinSingleInstance::TWinSingleInstance(const std::string& settingsPath) {
    const std::wstring name = NameOf(settingsPath);
    mutex_ = CreateMutexW(nullptr, FALSE, (L"Local\\Brennix-" + name).c_str());
    first_ = mutex_ == nullptr || GetLastError() != ERROR_ALREADY_EXISTS;
    showOptions_ = RegisterWindowMessageW((L"Brennix-ShowOptions-" + name).c_str());
}

TWinSingleInstance::~TWinSingleInstance() {
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
    }
}

void TWinSingleInstance::AskRunningToShowOptions() const {
    // Only the monitor of this settings file knows the message; every other window ignores it.
    if (showOptions_ != 0) {
        PostMessageW(HWND_BROADCAST, showOptions_, 0, 0);
    }
}
