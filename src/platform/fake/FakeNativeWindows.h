#pragma once

#include "platform/NativeWindows.h"

#include <map>
#include <string>
#include <vector>

namespace brennix {

// Records every native call, in order, and keeps the state the calls leave, as a window
// system would. Top-level windows for the title lookup are added by the test.
class FakeNativeWindows final : public INativeWindows {
public:
    struct State {
        std::uint32_t style = 0;
        std::uint32_t exStyle = 0;
        LayeredAttributes layered;
        bool topmost = false;
        bool taskbarButton = false;
        int picturesShown = 0;
        bool operator==(const State&) const = default;
    };

    void SetStyle(WindowHandle window, std::uint32_t style) override;
    void SetExStyle(WindowHandle window, std::uint32_t exStyle) override;
    std::uint32_t ExStyle(WindowHandle window) override { return windows[window].exStyle; }
    void SetLayeredAttributes(WindowHandle window, const LayeredAttributes& layered) override;
    void SetTopmost(WindowHandle window, bool topmost) override;
    void SetTaskbarButton(WindowHandle window, bool shown) override;
    void PictureShown(WindowHandle window, const PixelRows& picture) override;
    WindowHandle FindTopLevelWindow(std::string_view title) override;

    // Adds a top-level window with this title; returns its handle.
    WindowHandle AddTopLevel(std::string title);

    std::map<WindowHandle, State> windows;
    std::vector<std::pair<WindowHandle, std::string>> topLevels;
    std::vector<std::string> calls; // "Name handle" for each call, lookups as "Find title"

private:
    void Note(const char* name, WindowHandle window);
};

} // namespace brennix
