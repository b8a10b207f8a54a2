/*
 * Reports the primary monitor's size in window coordinates or in device pixels, falling back to
 * the first when the second cannot be read.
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
    ScreenSize size{::GetDeviceCaps(screen, DESKTOPHORZRES),
                    ::GetDeviceCaps(screen, DESKTOPVERTRES)};
    ::ReleaseDC(nullptr, screen);
    // One unusable dimension discards both, so the two never mix units.
    if (size.width <= 0 || size.height <= 0) {
        return PrimarySize();
    }
    return size;
}

} // namespace brennix
