/*
 * Answers screen questions by asking the X server afresh: Read gathers the RandR facts, turns them
 * into Qt's screen list, then works out the scales from the forced DPI and the environment. The
 * public methods combine the two lists into logical or device sizes, and no layout is kept between
 * calls.
 */
#include "platform/x11screen/X11Screen.h"

#include "platform/x11screen/X11ScreenReader.h"

#include <cstdlib>

namespace brennix {

// Only the presence of QT_XCB_NO_XRANDR counts: set to an empty value, it turns RandR off too.
X11Screen::X11Screen(xcb_connection_t* connection, int screenNumber, std::string displayName,
                     QtScalingEnvironment env)
    : connection_(connection), screenNumber_(screenNumber),
      fallbackName_(QtFallbackScreenName(displayName, screenNumber)),
      useRandr_(std::getenv("QT_XCB_NO_XRANDR") == nullptr), env_(std::move(env)) {}

X11Screen::Layout X11Screen::Read() const {
    Layout layout;
    layout.screens =
        QtNativeScreens(ReadRandrFacts(connection_, screenNumber_, useRandr_, fallbackName_));
    const std::optional<int> dpi =
        QtForcedDpi(XftDpiFromResources(ReadResourceManager(connection_, screenNumber_)),
                    XSettingsDpi(ReadXSettings(connection_, screenNumber_)));
    layout.scales = QtScreenScales(layout.screens, dpi, env_);

    return layout;
}

ScreenSize X11Screen::PrimarySize() const {
    const Layout layout = Read();
    // front() relies on QtNativeScreens putting the primary first and never returning an empty
    // list.
    const MonitorArea area = QtLogicalArea(layout.screens.front(), layout.scales.front());
    return {area.width, area.height};
}

ScreenSize X11Screen::PrimaryPixelSize() const {
    const Layout layout = Read();
    return QtDevicePixelSize(layout.screens.front(), layout.scales.front());
}

std::vector<MonitorArea> X11Screen::Monitors() const {
    const Layout layout = Read();
    std::vector<MonitorArea> monitors;
    for (std::size_t i = 0; i < layout.screens.size(); ++i) {
        monitors.push_back(QtLogicalArea(layout.screens[i], layout.scales[i]));
    }
    return monitors;
}

double X11Screen::DevicePixelRatio() const {
    return QtDevicePixelRatio(Read().scales);
}

} // namespace brennix
