/*
 * Decides from values handed in where windows can go, and words the matching lines for standard
 * error. Nothing here reads the environment, opens a display or prints: the caller supplies the
 * facts and does the printing. An empty notice means there is nothing to say.
 */
#include "app/PlatformCheck.h"

namespace brennix {

std::string PlatformLossNotice(std::string_view platformName) {
    if (platformName == "xcb") {
        return {};
    }
    return "brennix: running on the \"" + std::string(platformName) +
           "\" platform, not X11: always on top, click-through, the see-through background "
           "and linked windows do not work. Start it with DISPLAY set (XWayland) to have them.";
}

bool WindowSystemNamed(const WindowSystemEnvironment& environment) {
    // A platform name may carry options after a colon ("xcb:nograb").
    const auto named = [&](std::string_view name) {
        name = name.substr(0, name.find(':'));
        if (name == "xcb") {
            return !environment.display.empty();
        }
        if (name.starts_with("wayland")) {
            return !environment.waylandDisplay.empty();
        }
        // Other names, such as offscreen, count as reachable; an empty one between two separators
        // does not.
        return !name.empty();
    };
    std::string_view list = environment.platform;
    // A list of only separators and spaces counts as unset.
    if (list.find_first_not_of("; ") == std::string_view::npos) {
        return named("xcb") || named("wayland");
    }
    // Names are tried in order and one hit is enough: "wayland;xcb" with only DISPLAY set fails on
    // wayland, then succeeds on xcb.
    while (!list.empty()) {
        const auto end = list.find(';');
        if (named(list.substr(0, end))) {
            return true;
        }
        list.remove_prefix(end == std::string_view::npos ? list.size() : end + 1);
    }
    return false;
}

std::string NoDisplayNotice(std::string_view display) {
    const std::string why = display.empty()
                                ? std::string("DISPLAY is not set")
                                : "the display \"" + std::string(display) + "\" cannot be opened";
    return "brennix: no X display was found (" + why +
           "); the monitor needs a desktop, while --totals and --history need none.";
}

bool TryLayerSurface(std::string_view forced, bool waylandSession) {
    if (forced == "0") {
        return false;
    }
    // A value other than 0 and 1, the empty one included, leaves the choice to the session.
    return forced == "1" || waylandSession;
}

std::string MonitorSurfaceNotice(bool tried, bool layerSurface, std::string_view whyNot,
                                 bool waylandSession, bool keysOnClick) {
    if (layerSurface) {
        return std::string("brennix: the monitor is a Wayland layer surface (BRENNIX_WAYLAND=0 "
                           "runs it on XWayland instead)") +
               (keysOnClick ? "."
                            : "; it cannot take the keyboard here: its keys are in the menu.");
    }
    if (tried) {
        return "brennix: " + std::string(whyNot) +
               "; the monitor runs on XWayland/X11 as a plain window.";
    }
    // Reached only when no layer surface was tried, which TryLayerSurface answers in a Wayland
    // session only for "0".
    if (waylandSession) {
        return "brennix: BRENNIX_WAYLAND=0: the monitor runs on XWayland.";
    }
    return {};
}

} // namespace brennix
