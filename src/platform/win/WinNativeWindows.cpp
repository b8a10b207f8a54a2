#include "platform/win/WinNativeWindows.h"

#include "platform/win/WideText.h"

#include <windows.h>

namespace brennix {

namespace {

HWND Hwnd(WindowHandle window) {
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(window));
}

// The bits the program decides; the rest (visible, disabled, clipping …) is the window's own
// state and stays as it is.
constexpr std::uint32_t kStyleBits =
    WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
constexpr std::uint32_t kExStyleBits = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW;

void SetBits(HWND window, int index, std::uint32_t bits, std::uint32_t mask) {
    const auto now = static_cast<std::uint32_t>(GetWindowLongW(window, index));
    // With mask 0xF0, a present word of 0x35 and wanted bits 0x4F give 0x45: the low digit stays
    // the window's, the high one is the caller's.
    SetWindowLongW(window, index, static_cast<LONG>((now & ~mask) | (bits & mask)));
}

constexpr UINT kKeepPlace = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;

// An owned window is kept right above its owner; while the owner lies right below it, wine
// takes a move out of the band for a move to where it is already, which keeps it topmost.
// The owner (the hidden application window) goes to the bottom first, which it may: it is
// never seen.
void LeaveTopBand(HWND window, UINT flags) {
    if (HWND owner = GetWindow(window, GW_OWNER)) {
        SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, kKeepPlace);
    }
    SetWindowPos(window, HWND_NOTOPMOST, 0, 0, 0, 0, kKeepPlace | flags);
}

} // namespace

void ShowInItsBand(HWND__* window, int command) {
    const bool topmost = (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
    if (!topmost || IsWindowVisible(window)) {
        ShowWindow(window, command);
        return;
    }
    LeaveTopBand(window, 0);
    ShowWindow(window, command);
    SetWindowPos(window, HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace);
}

void WinNativeWindows::SetStyle(WindowHandle window, std::uint32_t style) {
    SetBits(Hwnd(window), GWL_STYLE, style, kStyleBits);
}

void WinNativeWindows::SetExStyle(WindowHandle window, std::uint32_t exStyle) {
    SetBits(Hwnd(window), GWL_EXSTYLE, exStyle, kExStyleBits);
}

std::uint32_t WinNativeWindows::ExStyle(WindowHandle window) {
    return static_cast<std::uint32_t>(GetWindowLongW(Hwnd(window), GWL_EXSTYLE));
}

void WinNativeWindows::SetLayeredAttributes(WindowHandle window, const LayeredAttributes& layered) {
    SetLayeredWindowAttributes(Hwnd(window), layered.colorKey, layered.alpha, layered.flags);
}

void WinNativeWindows::SetTopmost(WindowHandle window, bool topmost) {
    if (topmost) {
        SetWindowPos(Hwnd(window), HWND_TOPMOST, 0, 0, 0, 0, kKeepPlace | SWP_FRAMECHANGED);
    } else {
        LeaveTopBand(Hwnd(window), SWP_FRAMECHANGED);
    }
}

void WinNativeWindows::SetTaskbarButton(WindowHandle window, bool shown) {
    // A window without an owner is left as it is.
    if (HWND owner = GetWindow(Hwnd(window), GW_OWNER)) {
        ShowWindow(owner, shown ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

WindowHandle WinNativeWindows::FindTopLevelWindow(std::string_view title) {
    // Named so that its characters outlive the FindWindowW call; no match gives 0.
    const std::wstring wide = Utf8ToWide(title);
    return static_cast<WindowHandle>(
        reinterpret_cast<std::uintptr_t>(FindWindowW(nullptr, wide.c_str())));
}

} // namespace brennix
