/*
 * Asks Qt for the screens afresh on each call and keeps nothing between calls. Without a primary
 * screen both sizes are 640 by 480.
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
    // Qt's geometry is in device-independent units; the ratio turns it into pixels, so 1280 by 720
    // at 1.5 gives 1920 by 1080.
    const auto size = screen->geometry().size() * screen->devicePixelRatio();
    return {size.width(), size.height()};
}

// Qt lists RandR's monitors on X11 (two set up on one wide screen count as two) and the
// outputs elsewhere.
std::vector<MonitorArea> QtScreen::Monitors() const {
    std::vector<MonitorArea> monitors;
    const QScreen* primary = QGuiApplication::primaryScreen();
    const auto add = [&monitors](const QScreen* screen) {
        const QRect g = screen->geometry();
        monitors.push_back({g.x(), g.y(), g.width(), g.height()});
    };
    // The primary screen goes first and is skipped in the loop below, so it is not listed twice.
    if (primary != nullptr) {
        add(primary);
    }
    for (const QScreen* screen : QGuiApplication::screens()) {
        if (screen != primary) {
            add(screen);
        }
    }
    // With no screens at all, the base class answers.
    if (monitors.empty()) {
        return IScreen::Monitors();
    }
    return monitors;
}

} // namespace brennix
