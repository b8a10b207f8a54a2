#pragma once

#include "platform/NativeWindows.h"

struct HWND__;

namespace brennix {

// The native window state set with the Win32 calls themselves. A window's taskbar button
// belongs to its owner, the program's hidden application window, as in a classic Win32
// program: the monitor window never has a button of its own.
class WinNativeWindows final : public INativeWindows {
public:
    // Only the caption, frame and button bits and the layered, input-transparent and
    // tool-window bits are written; the window keeps the others.
    void SetStyle(WindowHandle window, std::uint32_t style) override;
    void SetExStyle(WindowHandle window, std::uint32_t exStyle) override;
    std::uint32_t ExStyle(WindowHandle window) override;
    void SetLayeredAttributes(WindowHandle window, const LayeredAttributes& layered) override;
    // Also has the frame recomputed after a change of the style words.
    void SetTopmost(WindowHandle window, bool topmost) override;
    void SetTaskbarButton(WindowHandle window, bool shown) override;
    // Windows keys the colour out by itself (the layered attributes): nothing to do.
    void PictureShown(WindowHandle /*window*/, const PixelRows& /*picture*/) override {}
    WindowHandle FindTopLevelWindow(std::string_view title) override;
};

// Shows `window` (ShowWindow's `command`) in the band it is in. Under wine a window that is
// topmost when it is mapped keeps X's "above" state whatever later calls say, so a topmost
// window is shown out of the band and put back into it at once; on Windows these steps
// leave it where it would be anyway.
void ShowInItsBand(::HWND__* window, int command);

} // namespace brennix
