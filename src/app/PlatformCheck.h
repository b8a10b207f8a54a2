#pragma once

#include <string>
#include <string_view>

namespace brennix {

// What the user loses when the window system is not X11 (Qt's "xcb" platform), in one line
// for standard error; empty on X11. The overlay behaviour is built on X11 window hints.
std::string PlatformLossNotice(std::string_view platformName);

// The environment that decides where Qt shows its windows.
struct WindowSystemEnvironment {
    std::string_view platform;       // QT_QPA_PLATFORM: names separated by ';', empty for Qt's own
    std::string_view display;        // DISPLAY
    std::string_view waylandDisplay; // WAYLAND_DISPLAY (or WAYLAND_SOCKET)
};

// False when every platform Qt would try needs a display that the environment does not
// name: X11 without DISPLAY, Wayland without WAYLAND_DISPLAY. Qt's own choice is X11 or
// Wayland. Platforms that need no display (offscreen, framebuffers, VNC) count as reachable.
bool WindowSystemNamed(const WindowSystemEnvironment& environment);

// The one line for standard error when no window system can be opened.
std::string NoDisplayNotice(std::string_view display);

// Whether the monitor is to be a layer surface of the Wayland compositor: with
// BRENNIX_WAYLAND (`forced`) "1" always, "0" never, otherwise in a Wayland session.
bool TryLayerSurface(std::string_view forced, bool waylandSession);

// The one line for standard error that says where the monitor runs, and how to choose the
// other way; empty on X11 outside a Wayland session, where there is no choice. `whyNot`:
// why a layer surface that was tried could not be had.
// `keysOnClick`: the layer surface can take the keyboard when clicked (the compositor offers
// on-demand focus); otherwise the keys reach the monitor through its menu and options window.
std::string MonitorSurfaceNotice(bool tried, bool layerSurface, std::string_view whyNot,
                                 bool waylandSession, bool keysOnClick = true);

} // namespace brennix
