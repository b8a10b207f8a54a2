// The least a Windows program with a window and a timer holds in memory: one window of a
// class of its own, painted black, redrawn by a timer once a second. The memory measurement
// starts it beside brennix.exe as the floor to compare with. DLLs named on its command line
// are loaded first, to see what each of them costs.
#include <string>

#include <windows.h>

namespace {

LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_TIMER:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(window, &paint);
        FillRect(dc, &paint.rcPaint, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
        EndPaint(window, &paint);
        return 0;
    }
    case WM_DESTROY:
        PostQuitMessage(0);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR, int show) {
    // The words after the program's own name, split at spaces by hand: CommandLineToArgvW
    // would bring shell32 in, which the floor must not hold.
    std::wstring line = GetCommandLineW();
    std::size_t at = line[0] == L'"' ? line.find(L'"', 1) : line.find(L' ');
    while (at != std::wstring::npos && at < line.size()) {
        const std::size_t start = line.find_first_not_of(L"\" ", at + 1);
        if (start == std::wstring::npos) {
            break;
        }
        at = line.find(L' ', start);
        LoadLibraryW(line.substr(start, at - start).c_str());
    }
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &Procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"MinimalWindow";
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"MinimalWindow", L"minimal window", WS_OVERLAPPEDWINDOW, 300,
                                  90, 320, 120, nullptr, nullptr, instance, nullptr);
    ShowWindow(window, show);
    SetTimer(window, 1, 1000, nullptr);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    return static_cast<int>(message.wParam);
}
