#pragma once
// The scale Qt 6.4's high-DPI scaling gives each screen on xcb, and what it makes of the
// screens' geometry: the X server's dots per inch and the environment Qt reads in, factors
// and logical rectangles out.

#include "platform/Screen.h"
#include "platform/x11screen/QtScreenLayout.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brennix {

// The environment variables Qt reads for its scaling; unset ones are empty.
struct QtScalingEnvironment {
    std::optional<std::string> enableHighDpiScaling = std::nullopt; // QT_ENABLE_HIGHDPI_SCALING
    std::optional<std::string> scaleFactor = std::nullopt;          // QT_SCALE_FACTOR
    std::optional<std::string> screenScaleFactors = std::nullopt;   // QT_SCREEN_SCALE_FACTORS
    std::optional<std::string> roundingPolicy = std::nullopt; // QT_SCALE_FACTOR_ROUNDING_POLICY
    std::optional<std::string> usePhysicalDpi = std::nullopt; // QT_USE_PHYSICAL_DPI
    std::optional<std::string> fontDpi = std::nullopt;        // QT_FONT_DPI

    static QtScalingEnvironment FromProcess();
};

// The last value of "Xft.dpi" that Qt's xcb platform takes from the root window's
// RESOURCE_MANAGER text: whole numbers only, other lines and values ignored.
std::optional<int> XftDpiFromResources(std::string_view resources);

// A screen's scale as Qt keeps it: `factor` is QScreen::devicePixelRatio() (device pixels per
// logical pixel); `geometryFactor` the one QScreen::geometry() was last computed with, which
// differs only where QT_SCREEN_SCALE_FACTORS gives a screen 1 before another screen's factor.
struct QtScreenScale {
    double factor = 1;
    double geometryFactor = 1;
    bool operator==(const QtScreenScale&) const = default;
};

// The dots per inch Qt takes from an XSETTINGS manager's "Xft/DPI" (the _XSETTINGS_SETTINGS
// data of the owner of _XSETTINGS_S<screen>): the value divided by 1024, so the "-1" that
// means "default" gives 0; empty when the data hold no such setting Qt reads as a number.
std::optional<int> XSettingsDpi(std::string_view settings);
// The dots per inch Qt forces on the screens: the XSETTINGS value where there is one, else
// Xft.dpi.
inline std::optional<int> QtForcedDpi(std::optional<int> xftDpi, std::optional<int> xsettingsDpi) {
    return xsettingsDpi.has_value() ? xsettingsDpi : xftDpi;
}

// Each screen's scale, in the order of `screens`. `xftDpi`: the forced dots per inch; none,
// or one not above 0, counts as 96.
std::vector<QtScreenScale> QtScreenScales(const std::vector<NativeScreen>& screens,
                                          std::optional<int> xftDpi,
                                          const QtScalingEnvironment& env);

// QGuiApplication::devicePixelRatio(): the largest screen scale, never below 1.
double QtDevicePixelRatio(const std::vector<QtScreenScale>& scales);

// A screen as QScreen::geometry() tells it: the top left corner stays in the X server's pixels,
// the size is divided by the screen's scale and rounded.
MonitorArea QtLogicalArea(const NativeScreen& screen, const QtScreenScale& scale);
// Its size in device pixels as QScreen::geometry().size() * devicePixelRatio() gives it.
ScreenSize QtDevicePixelSize(const NativeScreen& screen, const QtScreenScale& scale);

} // namespace brennix
