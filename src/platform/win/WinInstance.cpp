/*
 * Tells whether another instance already uses the same settings file, and lets a later one pass a
 * short line to it. Both classes build their names on InstanceName, so one settings path leads to
 * one mutex name and one window title. WinInstanceLock claims the name by keeping a mutex handle
 * open. WinHandOverChannel listens on a message-only window, which needs a message loop on the
 * listening thread; Send finds that window by its title and waits for the reply.
 */
#include "platform/win/WinInstance.h"

#include "platform/win/WideText.h"

#include <cstdint>
#include <cwctype>

#include <windows.h>

namespace brennix {
namespace {

constexpr wchar_t kClass[] = L"BrennixHandOver";
// Marks a WM_COPYDATA as a hand-over line: other senders' data is not ours.
constexpr ULONG_PTR kHandOverData = 0x42524E58; // "BRNX"
// A line longer than this is not one of ours.
constexpr DWORD kLongestLine = 256;

LRESULT CALLBACK ChannelProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_COPYDATA) {
        const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        const auto* channel =
            reinterpret_cast<const WinHandOverChannel*>(GetWindowLongPtrW(window, GWLP_USERDATA));
        // FALSE tells the sender that the line was not taken, and its Send returns false.
        if (channel == nullptr || data == nullptr || data->dwData != kHandOverData ||
            data->cbData > kLongestLine) {
            return FALSE;
        }
        // The view points into memory that is valid only while this message is handled, so
        // whatever is to be kept must be copied.
        return channel->Hear(std::string_view(static_cast<const char*>(data->lpData), data->cbData))
                   ? TRUE
                   : FALSE;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

} // namespace

std::wstring InstanceName(const std::string& settingsPath) {
    std::wstring path = Utf8ToWide(settingsPath);
    wchar_t full[MAX_PATH * 4];
    const DWORD n = GetFullPathNameW(path.c_str(), MAX_PATH * 4, full, nullptr);
    // When the call fails (0) or the buffer is too small (the size needed), the path is hashed as
    // it was given.
    if (n > 0 && n < MAX_PATH * 4) {
        path.assign(full, n);
    }
    // FNV-1a over the full path in upper case, in hexadecimal.
    std::uint64_t hash = 1469598103934665603ull;
    for (const wchar_t c : path) {
        // Slashes and case are evened out first, so c:/tools/a.ini and C:\Tools\A.ini give the
        // same name.
        hash = (hash ^ static_cast<std::uint64_t>(std::towupper(c == L'/' ? L'\\' : c))) *
               1099511628211ull;
    }
    // Room for 16 hexadecimal digits and the terminating zero.
    wchar_t text[17];
    swprintf(text, 17, L"%016llx", static_cast<unsigned long long>(hash));
    return text;
}

WinInstanceLock::WinInstanceLock(const std::string& settingsPath)
    : name_(L"Local\\Brennix-" + InstanceName(settingsPath)) {}

WinInstanceLock::~WinInstanceLock() {
    Release();
}

WinInstanceLock::Take WinInstanceLock::TryTake() {
    if (mutex_ != nullptr) {
        return Take::Taken;
    }
    // No thread ever owns the mutex; that its name exists is the lock, so closing the handle is
    // all Release has to do.
    HANDLE mutex = CreateMutexW(nullptr, FALSE, name_.c_str());
    if (mutex == nullptr) {
        return Take::Unavailable;
    }
    if (GetLastError() == ERROR_ALREADY_EXISTS) {
        // Not kept open: the holder's end must free the name.
        CloseHandle(mutex);
        return Take::Held;
    }
    mutex_ = mutex;
    return Take::Taken;
}

void WinInstanceLock::Release() {
    if (mutex_ != nullptr) {
        CloseHandle(mutex_);
        mutex_ = nullptr;
    }
}

WinHandOverChannel::WinHandOverChannel(const std::string& settingsPath)
    : title_(L"Brennix-" + InstanceName(settingsPath)) {}

WinHandOverChannel::~WinHandOverChannel() {
    StopListening();
}

bool WinHandOverChannel::Listen(Heard heard) {
    heard_ = std::move(heard);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = ChannelProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClass;
    // An earlier Listen in this process may have registered the class already, which does as well.
    if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
        return false;
    }
    HWND window = CreateWindowExW(0, kClass, title_.c_str(), 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                  instance, nullptr);
    if (window == nullptr) {
        return false;
    }
    // The window holds a bare pointer, so this object must stay at its address until
    // StopListening.
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    window_ = window;
    return true;
}

void WinHandOverChannel::StopListening() {
    if (window_ != nullptr) {
        DestroyWindow(static_cast<HWND>(window_));
        window_ = nullptr;
    }
}

// True only when the listener answered TRUE within the wait. No listener, one that hangs or is too
// slow, and a refused line (one of 300 bytes is over kLongestLine) all give false.
bool WinHandOverChannel::Send(std::string_view message, std::chrono::milliseconds wait) {
    HWND window = FindWindowExW(HWND_MESSAGE, nullptr, kClass, title_.c_str());
    if (window == nullptr) {
        return false;
    }
    COPYDATASTRUCT data{};
    data.dwData = kHandOverData;
    data.cbData = static_cast<DWORD>(message.size());
    data.lpData = const_cast<char*>(message.data());
    DWORD_PTR answer = FALSE;
    return SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data),
                               SMTO_ABORTIFHUNG, static_cast<UINT>(wait.count()), &answer) != 0 &&
           answer == TRUE;
}

} // namespace brennix
