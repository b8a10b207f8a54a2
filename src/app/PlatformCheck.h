#pragma once

#include <string>
#include <string_view>

// What the user loses when the window system is not X11 (Qt's "xcb" platform), in one line
// for standard error; empty on X11. The overlay behaviour is built on X11 window hints.
std::string PlatformLossNotice(std::string_view platformName);
