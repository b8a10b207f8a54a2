/*
 * Keeps one notification icon in step with the picture, tip and warning the program gives, and
 * passes mouse events on it back to a handler. Requests go out through notify_, while answers come
 * in through the hidden window, whose procedure finds the tray object in the window's user data.
 * What is asked for before the shell has the icon is stored and sent by Register(), which also
 * runs when a new taskbar announces itself. shown_ decides whether a request adds the icon,
 * changes it or is held back.
 */
#include "platform/win/WinTray.h"

#include "platform/win/WideText.h"

#include <algorithm>
#include <cwchar>
#include <optional>

namespace brennix {

namespace {

constexpr wchar_t kClassName[] = L"BrennixTrayWindow";

// Copies a text into a fixed, zero-terminated field of the notify record.
template <std::size_t N> void CopyInto(wchar_t (&field)[N], std::wstring_view text) {
    // N counts the terminating zero, so a field of 128 takes at most 127 units of text.
    const std::wstring_view cut = CutToUnits(text, N - 1);
    std::copy(cut.begin(), cut.end(), field);
    field[cut.size()] = L'\0';
}

std::optional<TrayEvent> EventOf(UINT mouseMessage) {
    switch (mouseMessage) {
    case WM_LBUTTONUP:
        return TrayEvent::LeftRelease;
    case WM_LBUTTONDBLCLK:
        return TrayEvent::DoubleClick;
    case WM_RBUTTONUP:
        return TrayEvent::RightRelease;
    default:
        // Other mouse messages, such as moves over the icon, give no event and never reach the
        // handler.
        return std::nullopt;
    }
}

ATOM RegisterTrayClass(HINSTANCE instance, WNDPROC procedure) {
    // The static runs the registration once per process: a second tray uses the same class, and
    // the arguments of later calls are ignored.
    static const ATOM atom = [&] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.lpfnWndProc = procedure;
        windowClass.hInstance = instance;
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass);
    }();
    return atom;
}

} // namespace

NotifyIconCall WinTray::ShellNotifyIcon() {
    return [](DWORD message, NOTIFYICONDATAW& data) {
        return ::Shell_NotifyIconW(message, &data) != FALSE;
    };
}

WinTray::WinTray(NotifyIconCall notify) : notify_(std::move(notify)) {
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    RegisterTrayClass(instance, &WinTray::Procedure);
    // Never shown: it exists for its messages.
    window_ = ::CreateWindowExW(WS_EX_TOOLWINDOW, kClassName, L"Brennix", WS_POPUP, 0, 0, 0, 0,
                                nullptr, nullptr, instance, this);
    taskbarCreated_ = ::RegisterWindowMessageW(L"TaskbarCreated");
    // A program run as administrator would otherwise never hear of a restarted Explorer,
    // which runs with lower rights.
    if (window_ != nullptr && taskbarCreated_ != 0) {
        ::ChangeWindowMessageFilterEx(window_, taskbarCreated_, MSGFLT_ALLOW, nullptr);
    }

    // A mask of zero bits leaves every pixel of the icon opaque.
    mask_ = ::CreateBitmap(kSize, kSize, 1, 1, nullptr);
    // CreateBitmap was given no bits, which leaves the contents undefined, so the zeros are
    // written explicitly.
    if (mask_ != nullptr) {
        // One bit per pixel: a kSize of 16, for example, would need 32 bytes, two for each row.
        const std::array<BYTE, kSize * kSize / 8> zeros{};
        ::SetBitmapBits(mask_, static_cast<LONG>(zeros.size()), zeros.data());
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = kSize;
    info.bmiHeader.biHeight = -kSize; // rows top-down, as the picture's
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    // The bitmap owns the memory behind bits, so bits_ is valid only until colour_ is deleted and
    // is never freed itself.
    colour_ = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = colour_ != nullptr ? static_cast<std::uint32_t*>(bits) : nullptr;
}

WinTray::~WinTray() {
    // The icon goes first, while the window that identifies it still exists. The user data is then
    // cleared so that messages sent during DestroyWindow go to DefWindowProcW, not to a tray being
    // torn down.
    Remove();
    if (window_ != nullptr) {
        ::SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
        ::DestroyWindow(window_);
    }
    if (icon_ != nullptr) {
        ::DestroyIcon(icon_);
    }
    if (colour_ != nullptr) {
        ::DeleteObject(colour_);
    }
    if (mask_ != nullptr) {
        ::DeleteObject(mask_);
    }
}

// The shell matches a request to its icon by hWnd and uID, so each request starts from this record
// and both must stay the same from adding to deletion.
NOTIFYICONDATAW WinTray::Identity() const {
    NOTIFYICONDATAW data{};
    data.cbSize = sizeof data;
    data.hWnd = window_;
    data.uID = 0;
    return data;
}

void WinTray::Add() {
    // Stays set even if the shell refuses the icon, so the next TaskbarCreated tries again.
    wanted_ = true;
    Register();
}

// A refused NIM_ADD leaves shown_ false, but a refused NIM_MODIFY does not clear it: the icon is
// still taken to be there. A waiting warning follows at once if the icon is shown.
void WinTray::Register() {
    NOTIFYICONDATAW data = Identity();
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = kCallbackMessage;
    data.hIcon = icon_;
    CopyInto(data.szTip, tip_);
    // Showing it again keeps the one icon: the shell knows it by window and id.
    shown_ = notify_(shown_ ? NIM_MODIFY : NIM_ADD, data) || shown_;
    ShowPendingMessage();
}

void WinTray::Remove() {
    wanted_ = false;
    if (shown_) {
        NOTIFYICONDATAW data = Identity();
        notify_(NIM_DELETE, data);
        // Cleared whatever the shell answers, so a later Add() sends NIM_ADD. A waiting warning is
        // kept for that time.
        shown_ = false;
    }
}

// pixels must point to at least picture_.size() values. Equal input returns early and costs no
// shell request.
void WinTray::Update(const std::uint32_t* pixels, std::string_view tip) {
    const std::wstring wideTip{CutToUnits(Utf8ToWide(tip), kTipUnits)};
    // picture_ starts as zeros, so without pictured_ a first picture of all zeros would look
    // unchanged and no icon would be made.
    const bool newPicture =
        !pictured_ || !std::equal(pixels, pixels + picture_.size(), picture_.begin());
    const bool newTip = wideTip != tip_;
    if (!newPicture && !newTip) {
        return;
    }
    tip_ = wideTip;
    HICON previous = nullptr;
    // Without the bitmaps the picture is not recorded as seen, so the next call tries it again; a
    // new tip still goes out.
    if (newPicture && bits_ != nullptr && mask_ != nullptr) {
        std::copy(pixels, pixels + picture_.size(), picture_.begin());
        pictured_ = true;
        // The top byte would be read as alpha: it is made opaque.
        std::transform(pixels, pixels + picture_.size(), bits_,
                       [](std::uint32_t pixel) { return pixel | 0xFF000000u; });
        ::GdiFlush();
        // CreateIconIndirect copies both bitmaps, which is why the same two can serve the next
        // picture.
        ICONINFO info{};
        info.fIcon = TRUE;
        info.hbmMask = mask_;
        info.hbmColor = colour_;
        if (HICON made = ::CreateIconIndirect(&info); made != nullptr) {
            // The old icon is only set aside here, since it must not be destroyed before the shell
            // has been given the new one. If none could be made, the old one stays in use.
            previous = icon_;
            icon_ = made;
        }
    }
    // While the icon is not shown, icon_ and tip_ simply hold the new values until Register()
    // sends them.
    if (shown_) {
        NOTIFYICONDATAW data = Identity();
        data.uFlags = NIF_ICON | NIF_TIP;
        data.hIcon = icon_;
        CopyInto(data.szTip, tip_);
        notify_(NIM_MODIFY, data);
    }
    // The shell has taken its own copy of the icon.
    if (previous != nullptr) {
        ::DestroyIcon(previous);
    }
}

void WinTray::OnEvent(std::function<void(TrayEvent, int, int)> handler) {
    handler_ = std::move(handler);
}

void WinTray::ShowMessage(std::string_view title, std::string_view text) {
    // There is room for one warning: a newer one replaces one still waiting.
    pendingTitle_ = Utf8ToWide(title);
    pendingText_ = Utf8ToWide(text);
    messagePending_ = true;
    ShowPendingMessage();
}

void WinTray::ShowPendingMessage() {
    if (!messagePending_ || !shown_) {
        return;
    }
    NOTIFYICONDATAW data = Identity();
    // NIF_INFO alone makes the shell leave the icon, tip and callback message as they are.
    data.uFlags = NIF_INFO;
    data.dwInfoFlags = NIIF_WARNING;
    CopyInto(data.szInfoTitle, pendingTitle_);
    CopyInto(data.szInfo, pendingText_);
    // A refused warning stays pending and is tried again at the next Register() or ShowMessage().
    if (notify_(NIM_MODIFY, data)) {
        messagePending_ = false;
    }
}

void WinTray::SetMenu(const std::vector<TrayMenuEntry>& entries) {
    menuEntries_ = entries;
}

void WinTray::OnMenuChosen(std::function<void(std::size_t)> handler) {
    menuHandler_ = std::move(handler);
}

LRESULT CALLBACK WinTray::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // CreateWindowExW hands over the tray's this pointer here; messages that arrive earlier find
    // no user data and take the default path.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        ::SetWindowLongPtrW(window, GWLP_USERDATA,
                            reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* tray = reinterpret_cast<WinTray*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // window_ is assigned only when CreateWindowExW returns, so messages during creation,
    // WM_NCCREATE included, get the default handling that lets creation go on.
    if (tray != nullptr && tray->window_ == window) {
        return tray->Handle(message, wParam, lParam);
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
}

LRESULT WinTray::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == kCallbackMessage) {
        // Without NIM_SETVERSION the shell puts the mouse message itself in lParam.
        const std::optional<TrayEvent> event = EventOf(static_cast<UINT>(lParam));
        if (event && handler_) {
            // Left at (0, 0) where the cursor cannot be read (a secure desktop in front).
            POINT cursor{};
            ::GetCursorPos(&cursor);
            handler_(*event, cursor.x, cursor.y);
        }
        return 0;
    }
    // If registering the message failed, taskbarCreated_ is 0, which is also WM_NULL; the second
    // test keeps that from passing as a new taskbar.
    if (message == taskbarCreated_ && taskbarCreated_ != 0) {
        // A new taskbar knows no icon yet, whatever the last one showed.
        shown_ = false;
        // With shown_ now false, Register() sends NIM_ADD. An icon taken away by Remove() does not
        // come back.
        if (wanted_) {
            Register();
        }
        return 0;
    }
    return ::DefWindowProcW(window_, message, wParam, lParam);
}

} // namespace brennix
