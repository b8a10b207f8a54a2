#include "app/PlatformCheck.h"

std::string PlatformLossNotice(std::string_view platformName) {
    if (platformName == "xcb") {
        return {};
    }
    return "brennix: running on the \"" + std::string(platformName) +
           "\" platform, not X11: always on top, click-through, the see-through background "
           "and linked windows do not work. Start it with DISPLAY set (XWayland) to have them.";
}
