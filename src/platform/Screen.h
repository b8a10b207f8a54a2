#pragma once

#include <vector>

namespace brennix {

struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// One monitor's rectangle in the desktop's coordinates (a RandR monitor, a Windows monitor,
// a Wayland output's logical place): several side by side make one desktop.
struct MonitorArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool operator==(const MonitorArea&) const = default;
};

// The primary screen. Window placement counts in the window system's coordinates; the
// picture and the history count device pixels, which differ on a scaled screen.
class IScreen {
public:
    virtual ~IScreen() = default;
    virtual ScreenSize PrimarySize() const = 0;
    virtual ScreenSize PrimaryPixelSize() const = 0;
    // Every monitor of the desktop, the primary first; one where the system tells no more.
    virtual std::vector<MonitorArea> Monitors() const {
        const ScreenSize primary = PrimarySize();
        return {{0, 0, primary.width, primary.height}};
    }
};

} // namespace brennix
