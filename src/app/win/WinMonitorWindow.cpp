/*
 * Puts the monitor's form on two native windows: an application window for the taskbar and the
 * visible window it owns. Windows calls Procedure, which finds the object through the window's
 * user data and passes messages of the visible window to Handle. Handle translates them into calls
 * on the form in monitor_, and the form works back through the other methods to move, paint, time
 * and close the window. Closing only hides the window and tells the form; the destructor destroys
 * both windows. Menu ids and timer ids are the form's numbers plus one in both directions.
 */
#include "app/win/WinMonitorWindow.h"

#include "app/win/WinHistoryKeeper.h"
#include "history/win/WinHistoryDialog.h"
#include "monitor/TForm1.h"
#include "platform/win/DecimalPoint.h"
#include "platform/win/ModelessDialogs.h"
#include "platform/win/WideText.h"
#include "platform/win/WinNativeWindows.h"
#include "traffic/FormatBytes.h"
#include "window/KeyChord.h"

#include <algorithm>
#include <cwchar>
#include <string>

#include <windows.h>
#include <windowsx.h>

#include <commctrl.h>

namespace brennix {

namespace {

constexpr wchar_t kWindowClass[] = L"BrennixMonitor";

void RegisterWindowClass(WNDPROC procedure) {
    // A static local, so the class is registered once per process however many windows are made.
    static const bool registered = [procedure] {
        WNDCLASSEXW cls{};
        cls.cbSize = sizeof(cls);
        cls.style = CS_DBLCLKS; // double clicks open the options
        cls.lpfnWndProc = procedure;
        cls.hInstance = GetModuleHandleW(nullptr);
        cls.hIcon = LoadIconW(cls.hInstance, MAKEINTRESOURCEW(1));
        cls.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512)); // IDC_ARROW
        cls.lpszClassName = kWindowClass;
        return RegisterClassExW(&cls) != 0;
    }();
    (void)registered;
}

unsigned KeyModifiersNow() {
    // A negative GetKeyState value means the key is down. It reports the state as of the message
    // being handled, so a chord is read correctly even if the keys have been let go since.
    return (GetKeyState(VK_SHIFT) < 0 ? kShift : 0u) | (GetKeyState(VK_CONTROL) < 0 ? kCtrl : 0u) |
           (GetKeyState(VK_MENU) < 0 ? kAlt : 0u);
}

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

} // namespace

TWinMonitorWindow::TWinMonitorWindow(
    std::function<void(std::string_view)> trace,
    std::function<std::unique_ptr<IOptionsWindow>(TForm1&)> makeOptions)
    : trace_(std::move(trace)), makeOptions_(std::move(makeOptions)) {
    // The class must exist before either window is created.
    RegisterWindowClass(&Procedure);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Zero-sized and never painted: only its taskbar button is seen.
    application_ = CreateWindowExW(0, kWindowClass, L"Brennix",
                                   WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                                   nullptr, nullptr, instance, this);
    // Owned by application_, so it gets no taskbar button of its own. The last argument reaches
    // Procedure in WM_NCCREATE.
    window_ = CreateWindowExW(0, kWindowClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, 160, 67, application_, nullptr, instance, this);
}

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The creation parameter is the object itself. It is stored in the window here so that later
    // messages can find it.
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    auto* self = reinterpret_cast<TWinMonitorWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    // Messages already arrive while the windows are being created. Handle uses monitor_ without a
    // check, so until the object is attached they get the default treatment.
    if (self == nullptr || !self->Attached()) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    if (window == self->ApplicationWindow()) {
        // Closing the taskbar button closes the monitor.
        if (message == WM_CLOSE) {
            self->Close();
            return 0;
        }
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->Handle(message, wParam, lParam);
}

} // namespace

TWinMonitorWindow::~TWinMonitorWindow() {
    // Cleared first, because DestroyWindow sends messages to Procedure while this object is being
    // taken down.
    monitor_ = nullptr;
    // The owned window goes before its owner: destroying application_ first would destroy window_
    // with it and leave a stale handle here.
    if (window_ != nullptr) {
        DestroyWindow(window_);
    }
    if (application_ != nullptr) {
        DestroyWindow(application_);
    }
    // The menu was never attached to a window, so Windows doesn't free it along with one.
    if (menu_ != nullptr) {
        DestroyMenu(menu_);
    }
}

std::intptr_t TWinMonitorWindow::Handle(unsigned message, std::uintptr_t wParam,
                                        std::intptr_t lParam) {
    TForm1& monitor = *monitor_;
    switch (message) {
    case WM_PAINT:
        Paint();
        return 0;
    case WM_ERASEBKGND:
        return 1; // every paint covers the whole window
    case WM_SIZE:
        // A minimized window has an empty client area, which must not reach the form as a new
        // size.
        if (wParam != SIZE_MINIMIZED) {
            Resized();
        }
        return 0;
    case WM_GETMINMAXINFO: {
        auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
        // Allows a window far smaller than the system's usual minimum.
        info->ptMinTrackSize = {8, 8};
        // Zero, or no maximum set yet, leaves the system's own limit in force.
        if (maximumWidth_ > 0) {
            info->ptMaxTrackSize = {maximumWidth_, maximumHeight_};
        }
        return 0;
    }
    case WM_DPICHANGED: {
        const auto* suggested = reinterpret_cast<const RECT*>(lParam);
        // Windows proposes a rectangle that fits the new scaling. Taking it raises WM_SIZE, and
        // Resized then reports the new scale to the form.
        SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                     suggested->right - suggested->left, suggested->bottom - suggested->top,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        return 0;
    }
    case WM_TIMER:
        // Timer ids are the TimerId plus one, as StartTimer sets them: id 3 is the TimerId with
        // value 2. Other ids are ignored.
        if (wParam >= 1 && wParam <= 4) {
            monitor.TimerFired(static_cast<TimerId>(wParam - 1));
        }
        return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        monitor.KeyPressed(static_cast<int>(wParam), static_cast<int>(wParam), KeyModifiersNow());
        // Alt+F4 still closes; no other Alt chord opens the window menu.
        return message == WM_SYSKEYDOWN && wParam == VK_F4
                   ? DefWindowProcW(window_, message, wParam, lParam)
                   : 0;
    case WM_KEYUP:
    case WM_SYSKEYUP:
        monitor.KeyReleased(static_cast<int>(wParam), static_cast<int>(wParam), KeyModifiersNow());
        return 0;
    case WM_LBUTTONDOWN:
        // With the mouse captured, moves and the release still arrive when the pointer leaves the
        // window during a drag.
        SetCapture(window_);
        monitor.FormMouseDown(true, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
        return 0;
    case WM_MOUSEMOVE:
        // These macros keep the sign: left of or above the window the coordinates are negative,
        // which LOWORD and HIWORD would turn into large positive numbers.
        monitor.FormMouseMove((wParam & MK_LBUTTON) != 0, GET_X_LPARAM(lParam),
                              GET_Y_LPARAM(lParam));
        return 0;
    case WM_LBUTTONUP:
        ReleaseCapture();
        monitor.FormMouseUp();
        return 0;
    case WM_LBUTTONDBLCLK:
        monitor.ScrDblClick();
        return 0;
    case WM_CONTEXTMENU: {
        POINT at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // The menu key and Shift+F10 give -1, -1 in place of a position, so the menu opens at the
        // pointer.
        if (at.x == -1 && at.y == -1) { // from the keyboard
            GetCursorPos(&at);
        }
        monitor.ContextMenu(at.x, at.y);
        return 0;
    }
    case WM_ACTIVATE:
        if (LOWORD(wParam) != WA_INACTIVE) {
            monitor.FormActivate();
        } else {
            monitor.FormDeactivate();
        }
        return 0;
    case WM_ENTERMENULOOP:
        menuOpen_ = true;
        return 0;
    case WM_EXITMENULOOP:
        menuOpen_ = false;
        return 0;
    case WM_CLOSE:
        // FormClose runs once, however many times closing is asked for. The window is hidden and
        // not destroyed, so its handle stays valid until the destructor.
        if (!closing_) {
            closing_ = true;
            monitor.FormClose();
            ShowWindow(window_, SW_HIDE);
        }
        return 0;
    case WM_QUERYENDSESSION:
        // The form's answer goes straight to Windows, where zero objects to ending the session.
        return monitor.WMQueryEndSession();
    case WM_ENDSESSION:
        // Zero means the session isn't ending after all, so the form isn't told.
        if (wParam != 0) {
            monitor.WMEndSession();
        }
        return 0;
    case WM_SETTINGCHANGE:
        // "intl" is the name Windows sends when regional settings change. Other changes, and those
        // without a name, are ignored.
        if (lParam != 0 && std::wcscmp(reinterpret_cast<const wchar_t*>(lParam), L"intl") == 0) {
            SetDisplayDecimalPoint(UserDecimalPoint());
            monitor.DrawGraph();
        }
        return 0;
    default:
        return DefWindowProcW(window_, message, wParam, lParam);
    }
}

void TWinMonitorWindow::Paint() {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window_, &paint);
    const TPixelImage& picture = monitor_->Display;
    // Before the first drawing there is no picture to copy, so the window is filled with the plain
    // button colour. BeginPaint and EndPaint are paired on this way out too; otherwise Windows
    // would keep sending WM_PAINT.
    if (!monitor_->bdrawn || picture.IsNull()) {
        FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
        EndPaint(window_, &paint);
        return;
    }
    // The rows are a top-down 32-bit DIB as they are.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    // The width comes from the row length in bytes, so padding at the end of a row is counted:
    // rows of 416 bytes are 104 pixels, even if the picture is 101 wide. Only Width() pixels are
    // copied below.
    info.bmiHeader.biWidth = picture.BytesPerLine() / 4;
    // A negative height tells GDI that the first row is the top one.
    info.bmiHeader.biHeight = -picture.Height();
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, static_cast<DWORD>(picture.Width()),
                      static_cast<DWORD>(picture.Height()), 0, 0, 0,
                      static_cast<UINT>(picture.Height()), picture.Bits(), &info, DIB_RGB_COLORS);
    // The blink inverts what is on the screen; the picture itself stays unchanged for the next
    // paint.
    if (monitor_->BlinkInverted()) {
        PatBlt(dc, 0, 0, picture.Width(), picture.Height(), DSTINVERT);
    }
    EndPaint(window_, &paint);
}

void TWinMonitorWindow::Resized() {
    RECT client{};
    GetClientRect(window_, &client);
    const UINT dpi = GetDpiForWindow(window_);
    // The form never gets a size below 1 by 1. The scale is relative to 96 dots per inch, so 144
    // gives 1.5, and 1.0 is used if the call gives 0.
    monitor_->FormResize(std::max<int>(client.right, 1), std::max<int>(client.bottom, 1),
                         dpi > 0 ? dpi / 96.0 : 1.0);
}

void TWinMonitorWindow::Trace(std::string_view step) const {
    if (trace_) {
        trace_(step);
    }
}

WindowHandle TWinMonitorWindow::NativeHandle() {
    return static_cast<WindowHandle>(reinterpret_cast<std::uintptr_t>(window_));
}

void TWinMonitorWindow::SetTitle(std::string_view title) {
    const std::wstring wide = Utf8ToWide(title);
    SetWindowTextW(window_, wide.c_str());
    // The application window carries the title as well, since its text is what the taskbar button
    // shows.
    SetWindowTextW(application_, wide.c_str());
}

void TWinMonitorWindow::Invalidate() {
    // FALSE asks for no erasing, which Paint makes needless. The painting itself waits for a later
    // WM_PAINT.
    InvalidateRect(window_, nullptr, FALSE);
}

void TWinMonitorWindow::PaintNow() {
    // Unlike Invalidate, this has the window painted before it returns.
    RedrawWindow(window_, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

WindowBounds TWinMonitorWindow::OuterBounds() const {
    RECT r{};
    GetWindowRect(window_, &r);
    return {r.left, r.top, r.right - r.left, r.bottom - r.top};
}

void TWinMonitorWindow::SetOuterBounds(const WindowBounds& bounds) {
    // Width and height are raised to at least 1; stacking order and activation stay as they are.
    SetWindowPos(window_, nullptr, bounds.left, bounds.top, std::max(bounds.width, 1),
                 std::max(bounds.height, 1), SWP_NOZORDER | SWP_NOACTIVATE);
}

void TWinMonitorWindow::MoveTo(int left, int top) {
    SetWindowPos(window_, nullptr, left, top, 0, 0, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOSIZE);
}

void TWinMonitorWindow::SetMaximumSize(int width, int height) {
    // Only remembered here. It takes effect when Windows next sends WM_GETMINMAXINFO, so a window
    // that is already larger isn't shrunk by this call.
    maximumWidth_ = width;
    maximumHeight_ = height;
}

bool TWinMonitorWindow::HasFrame() const {
    return (GetWindowLongW(window_, GWL_STYLE) & (WS_CAPTION | WS_THICKFRAME)) != 0;
}

void TWinMonitorWindow::SetFramelessBeforeShow(bool frameless) {
    // The style is changed only while the window is hidden; a visible window is left as it is.
    if (!frameless || IsWindowVisible(window_)) {
        return;
    }
    SetWindowLongW(window_, GWL_STYLE,
                   GetWindowLongW(window_, GWL_STYLE) & ~static_cast<LONG>(WS_CAPTION));
}

bool TWinMonitorWindow::IsVisible() const {
    return IsWindowVisible(window_) != FALSE;
}

void TWinMonitorWindow::Show(bool activate) {
    brennix::ShowInItsBand(window_, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
}

void TWinMonitorWindow::Hide() {
    ShowWindow(window_, SW_HIDE);
}

void TWinMonitorWindow::Raise() {
    // Brought to the front of its band without taking the keyboard focus.
    SetWindowPos(window_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void TWinMonitorWindow::Activate() {
    SetForegroundWindow(window_);
}

void TWinMonitorWindow::Close() {
    // Sent and not posted, so the form has handled the closing by the time this returns.
    SendMessageW(window_, WM_CLOSE, 0, 0);
}

void TWinMonitorWindow::Quit() {
    PostQuitMessage(0);
}

void TWinMonitorWindow::StartTimer(TimerId id, int ms) {
    // The id is raised by one to match the range WM_TIMER accepts, and the interval is at least 1
    // ms. Starting a timer that already runs replaces it with the new interval.
    SetTimer(window_, static_cast<UINT_PTR>(id) + 1, static_cast<UINT>(std::max(ms, 1)), nullptr);
}

void TWinMonitorWindow::StopTimer(TimerId id) {
    KillTimer(window_, static_cast<UINT_PTR>(id) + 1);
}

void TWinMonitorWindow::MenuChanged(const std::vector<TrayMenuEntry>& entries) {
    HMENU menu = CreatePopupMenu();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const TrayMenuEntry& entry = entries[i];
        // An empty caption stands for a separator. It still uses up its index, so the ids of the
        // entries after it keep matching their places in the list.
        if (entry.caption.empty()) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const std::wstring caption = Utf8ToWide(entry.caption);
        // The command id is the index plus one, because TrackPopupMenu returns 0 when nothing is
        // chosen. Entry 2 has id 3, and PopupMenu reports 3 - 1 = 2.
        AppendMenuW(
            menu, MF_STRING | (entry.checked ? MF_CHECKED : 0u) | (entry.enabled ? 0u : MF_GRAYED),
            i + 1, caption.c_str());
    }
    // The old menu is freed only after the new one is complete, and menu_ is the single owner of
    // the handle.
    if (menu_ != nullptr) {
        DestroyMenu(menu_);
    }
    menu_ = menu;
}

void TWinMonitorWindow::PopupMenu(ScreenPoint at, bool /*wait*/) {
    // The menu closes when the user clicks elsewhere only while our window is in front.
    SetForegroundWindow(window_);
    menuOpen_ = true;
    const UINT chosen = static_cast<UINT>(TrackPopupMenu(
        menu_, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x, at.y, 0, window_, nullptr));
    menuOpen_ = false;
    // An empty message posted after the menu makes its dismissal complete, the usual companion to
    // the SetForegroundWindow call above.
    PostMessageW(window_, WM_NULL, 0, 0);
    // TrackPopupMenu runs its own message loop, so much can happen while the menu is open;
    // monitor_ is therefore tested after it and not before.
    if (chosen > 0 && monitor_ != nullptr) {
        monitor_->MenuChosen(chosen - 1);
    }
}

ScreenPoint TWinMonitorWindow::CursorPosition() const {
    POINT at{};
    GetCursorPos(&at);
    return {at.x, at.y};
}

void TWinMonitorWindow::ProcessPendingEvents() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        if (message.message == WM_QUIT) {
            // Removing WM_QUIT here would hide it from the main loop, so it is posted again with
            // the same exit code and this loop stops.
            PostQuitMessage(static_cast<int>(message.wParam)); // the main loop ends on it
            return;
        }
        // Modeless dialogs get the first look, for Tab and Escape. A message they took must not be
        // dispatched a second time.
        if (brennix::RouteDialogMessage(message)) {
            continue;
        }
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

IOptionsWindow* TWinMonitorWindow::Options(bool make) {
    // The options window is made at the first request that allows it and reused after that. With
    // make false, the result is null if none has been made yet.
    if (options_ == nullptr && make && makeOptions_ && monitor_ != nullptr) {
        options_ = makeOptions_(*monitor_);
    }
    return options_.get();
}

void TWinMonitorWindow::ShowOptions() {
    Trace("ShowOptions");
    // Nothing is shown unless both the options window and a showOptions_ function are there.
    if (IOptionsWindow* options = Options(true); options != nullptr && showOptions_) {
        showOptions_(*options);
    }
}

void TWinMonitorWindow::ShowHistory() {
    Trace("ShowHistory");
    // Without a history keeper the request ends after its trace line.
    if (auto* keeper = monitor_->History()) {
        if (HWND dialog = TWinHistoryDialog::Show(window_, keeper->Store(), keeper->Zone())) {
            const HWND list = GetDlgItem(dialog, TWinHistoryDialog::List);
            // The row count is read back from the list control itself, so the trace tells what the
            // dialog really holds.
            Trace("HistoryRows " + std::to_string(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)));
        }
    }
}

} // namespace brennix
