// How a window owned by a hidden application window (as brennix.exe's monitor is) leaves
// the topmost band, and what X is told: bench/probe-topmost.sh runs it under wine with each
// way and reads _NET_WM_STATE. Arguments: WAY (below) START_TOPMOST (1: topmost before it is
// first shown) DIALOG (1: another topmost window is in the foreground).
//   0 SetWindowPos(HWND_NOTOPMOST)           1 the owner, then the window, HWND_NOTOPMOST
//   2 HWND_NOTOPMOST, then HWND_TOP           3 HWND_NOTOPMOST, then below the dialog
//   4 HWND_BOTTOM, then HWND_TOP              5 HWND_NOTOPMOST, activating
//   6 the owner to HWND_BOTTOM, then HWND_NOTOPMOST
//   7 as 6, back to HWND_TOPMOST and as 6 again
//   8 hidden and shown again while topmost, then as 6
#include <cstdio>
#include <cstdlib>
#include <windows.h>

static int way = 0;
static bool startTop = true, withDialog = true;
static HWND owner, monitor, dialog;

// Reads the extended styles back from the window system instead of remembering what was asked.
// WS_EX_TOPMOST is the 00000008 bit, so ex=00000088 is topmost and ex=00000080 is not.
static void Report(const char* when) {
    std::printf("%s: monitor ex=%08lx owner ex=%08lx fg=%p\n", when,
                GetWindowLongW(monitor, GWL_EXSTYLE), GetWindowLongW(owner, GWL_EXSTYLE),
                (void*)GetForegroundWindow());
    // Nothing here posts WM_QUIT, so the process is normally ended from outside; lines still
    // buffered for a pipe would be lost with it.
    std::fflush(stdout);
}

static LRESULT CALLBACK Proc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_TIMER && w == monitor) {
        // A Win32 timer repeats until it is killed, so this makes each step run once; wp is the
        // timer's id.
        KillTimer(w, wp);
        // With these flags the zero position and size are ignored and no window is activated: only
        // the stacking changes.
        const UINT keep = SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE;
        // Timer 1 is set only for a late topmost start. At 1000 ms it comes before timer 2 at 2500
        // ms, which leaves about 1.5 seconds between the two changes.
        if (wp == 1) {
            SetWindowPos(monitor, HWND_TOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            Report("made topmost");
            return 0;
        }
        // A number outside 0 to 8 changes nothing but is still reported, and a word that is no
        // number counts as way 0 through atoi.
        switch (way) {
        case 0:
            SetWindowPos(monitor, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            break;
        case 1:
            SetWindowPos(owner, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
            SetWindowPos(monitor, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            break;
        case 2:
            SetWindowPos(monitor, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            SetWindowPos(monitor, HWND_TOP, 0, 0, 0, 0, keep);
            break;
        case 3:
            SetWindowPos(monitor, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            // Inserting after a window puts the monitor directly beneath it. Without a dialog the
            // handle is null, and the calls are those of way 2.
            SetWindowPos(monitor, dialog ? dialog : HWND_TOP, 0, 0, 0, 0, keep);
            break;
        case 4:
            // HWND_BOTTOM also takes away the topmost state, so the HWND_TOP that follows raises
            // the window among ordinary ones only.
            SetWindowPos(monitor, HWND_BOTTOM, 0, 0, 0, 0, keep);
            SetWindowPos(monitor, HWND_TOP, 0, 0, 0, 0, keep);
            break;
        case 6:
            SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, keep);
            SetWindowPos(monitor, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            break;
        case 7:
            SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, keep);
            SetWindowPos(monitor, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            SetWindowPos(monitor, HWND_TOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, keep);
            SetWindowPos(monitor, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            break;
        case 8:
            ShowWindow(monitor, SW_HIDE);
            ShowWindow(monitor, SW_SHOWNOACTIVATE);
            SetWindowPos(owner, HWND_BOTTOM, 0, 0, 0, 0, keep);
            SetWindowPos(monitor, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_FRAMECHANGED);
            break;
        case 5:
            // The shared flags are not used here because they hold SWP_NOACTIVATE, and this way
            // must let the call activate the window.
            SetWindowPos(monitor, HWND_NOTOPMOST, 0, 0, 0, 0,
                         SWP_NOSIZE | SWP_NOMOVE | SWP_FRAMECHANGED);
            break;
        }
        Report("made not topmost");
        return 0;
    }
    return DefWindowProcW(w, m, wp, lp);
}

int main(int argc, char** argv) {
    if (argc > 1)
        way = std::atoi(argv[1]);
    if (argc > 2)
        startTop = argv[2][0] == '1';
    if (argc > 3)
        withDialog = argv[3][0] == '1';
    WNDCLASSW c{};
    c.lpfnWndProc = Proc;
    c.hInstance = GetModuleHandleW(nullptr);
    c.lpszClassName = L"Probe";
    c.hbrBackground = (HBRUSH)GetStockObject(GRAY_BRUSH);
    RegisterClassW(&c);
    owner = CreateWindowExW(0, L"Probe", L"probe app",
                            WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, 0, 0, 0, 0,
                            nullptr, nullptr, c.hInstance, nullptr);
    // For a WS_POPUP window the parent argument names an owner. The system keeps an owned window
    // above its owner, which ties the two together in the ways that move the owner.
    monitor = CreateWindowExW(0, L"Probe", L"probe monitor", WS_POPUP, 100, 100, 320, 120, owner,
                              nullptr, c.hInstance, nullptr);
    // Done before the first ShowWindow so that the window is already topmost when it appears; the
    // late start uses timer 1 instead.
    if (startTop)
        SetWindowPos(monitor, HWND_TOPMOST, 0, 0, 0, 0,
                     SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    ShowWindow(owner, SW_SHOWNOACTIVATE);
    ShowWindow(monitor, SW_SHOWNORMAL);
    if (!startTop)
        SetTimer(monitor, 1, 1000, nullptr);
    if (withDialog) {
        dialog = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_TOPMOST, L"Probe", L"probe dialog",
                                 WS_POPUP | WS_CAPTION | WS_SYSMENU, 500, 300, 300, 200, nullptr,
                                 nullptr, c.hInstance, nullptr);
        ShowWindow(dialog, SW_SHOW);
        SetForegroundWindow(dialog);
    }
    Report("start");
    SetTimer(monitor, 2, 2500, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
}
