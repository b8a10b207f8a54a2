#pragma once
// The screens Qt 6's xcb platform makes of one X screen, in the order of
// QGuiApplication::screens(), before any scaling: the facts of RandR in, the list out.

#include "platform/x11screen/RandrFacts.h"

#include <string>
#include <string_view>
#include <vector>

namespace brennix {

struct NativeScreen {
    std::string name;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The physical size Qt assumes, in millimetres (read only with QT_USE_PHYSICAL_DPI).
    double widthMm = 0;
    double heightMm = 0;
    bool primary = false;
    bool operator==(const NativeScreen&) const = default;
};

// The primary first (the monitor RandR calls primary or the one holding the primary output,
// else the first), then the others in the server's order; one screen of the root window's size
// where RandR names none. Never empty.
std::vector<NativeScreen> QtNativeScreens(const RandrFacts& facts);

// The name Qt gives a screen RandR leaves unnamed: the display name up to its last dot, a dot
// and the X screen's number (":1" and screen 0 make ":1.0").
std::string QtFallbackScreenName(std::string_view displayName, int screenNumber);

} // namespace brennix
