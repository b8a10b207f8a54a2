/*
 * Asks the system for the screen's measures at each call and keeps none of them. A failed or empty
 * answer falls back: the pixel size to PrimarySize(), the monitor list to the one IScreen gives.
 */
#include "platform/win/WinScreen.h"

#include <windows.h>

namespace brennix {

ScreenSize WinScreen::PrimarySize() const {
    return {::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
}

ScreenSize WinScreen::PrimaryPixelSize() const {
    HDC screen = ::GetDC(nullptr);
    if (screen == nullptr) {
        return PrimarySize();
    }
    // At 150 % scaling a program unaware of it gets 1280 from SM_CXSCREEN for a screen 1920 pixels
    // wide, but 1920 here.
    ScreenSize size{::GetDeviceCaps(screen, DESKTOPHORZRES),
                    ::GetDeviceCaps(screen, DESKTOPVERTRES)};
    ::ReleaseDC(nullptr, screen);
    if (size.width <= 0 || size.height <= 0) {
        return PrimarySize();
    }
    return size;
}

namespace {

BOOL CALLBACK AddMonitor(HMONITOR monitor, HDC, LPRECT, LPARAM data) {
    auto& monitors = *reinterpret_cast<std::vector<MonitorArea>*>(data);
    MONITORINFO info{};
    info.cbSize = sizeof info;
    if (::GetMonitorInfoW(monitor, &info) != 0) {
        const RECT& r = info.rcMonitor;
        const MonitorArea area{r.left, r.top, r.right - r.left, r.bottom - r.top};
        if ((info.dwFlags & MONITORINFOF_PRIMARY) != 0) {
            // The primary monitor goes first, whatever order the system lists them in.
            monitors.insert(monitors.begin(), area);
        } else {
            monitors.push_back(area);
        }
    }
    // A monitor that gave no information is left out without ending the enumeration.
    return TRUE;
}

} // namespace

std::vector<MonitorArea> WinScreen::Monitors() const {
    std::vector<MonitorArea> monitors;
    ::EnumDisplayMonitors(nullptr, nullptr, AddMonitor, reinterpret_cast<LPARAM>(&monitors));
    if (monitors.empty()) {
        return IScreen::Monitors();
    }
    return monitors;
}

} // namespace brennix
