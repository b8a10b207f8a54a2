/*
 * Asks Qt for the primary screen at each call and gives its size in logical or device pixels, or
 * 640 by 480 without a screen.
 */
#include "platform/qt/QtScreen.h"

#include <QGuiApplication>
#include <QScreen>

namespace brennix {

ScreenSize QtScreen::PrimarySize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return {640, 480};
    }
    const auto size = screen->geometry().size();
    return {size.width(), size.height()};
}

ScreenSize QtScreen::PrimaryPixelSize() const {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return PrimarySize();
    }
    // 1280 by 720 at a ratio of 1.5 gives 1920 by 1080.
    const auto size = screen->geometry().size() * screen->devicePixelRatio();
    return {size.width(), size.height()};
}

} // namespace brennix
