#pragma once

#include <cstdint>
#include <string_view>

namespace brennix {

// A top-level window of the window system (ours or another program's); 0 is none.
using WindowHandle = std::uint64_t;

// Colour key (0x00BBGGRR), alpha (0 invisible … 255 opaque) and which of the two apply
// (bit 1: the colour key, bit 2: the alpha), as a layered window takes them.
struct LayeredAttributes {
    std::uint32_t colorKey = 0;
    std::uint8_t alpha = 255;
    std::uint32_t flags = 0;
    bool operator==(const LayeredAttributes&) const = default;
};

// A picture as the window shows it: rows of 32-bit pixels 0x??RRGGBB, top row first.
struct PixelRows {
    const std::uint32_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    int stridePixels = 0;
};

// The window system's native window state, set through the Win32 style words (caption 0xC00000,
// sizing frame 0x40000, …; extended: layered 0x80000, transparent for input 0x20, tool window
// 0x80) so that every window system interprets one computation. Each call sets one aspect;
// a failed call leaves that aspect as it was and reports nothing.
class INativeWindows {
public:
    virtual ~INativeWindows() = default;
    virtual void SetStyle(WindowHandle window, std::uint32_t style) = 0;
    virtual void SetExStyle(WindowHandle window, std::uint32_t exStyle) = 0;
    // The extended style as far as the window system keeps one; 0 where it keeps none.
    virtual std::uint32_t ExStyle(WindowHandle window) = 0;
    // Take effect while the extended style has the layered bit.
    virtual void SetLayeredAttributes(WindowHandle window, const LayeredAttributes& layered) = 0;
    // The stacking band above ordinary windows, or out of it.
    virtual void SetTopmost(WindowHandle window, bool topmost) = 0;
    // Whether the taskbar lists the window.
    virtual void SetTaskbarButton(WindowHandle window, bool shown) = 0;
    // The window shows this picture now; a colour key applies to it.
    virtual void PictureShown(WindowHandle window, const PixelRows& picture) = 0;
    // The first top-level window whose title is exactly `title`, or 0.
    virtual WindowHandle FindTopLevelWindow(std::string_view title) = 0;
};

} // namespace brennix
