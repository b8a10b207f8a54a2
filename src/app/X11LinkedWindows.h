#pragma once

#include "platform/EventLoop.h"
#include "platform/NativeWindows.h"

#include <memory>
#include <xcb/xcb.h>

namespace brennix {

// Other programs' windows on the X server of DISPLAY (XWayland beside a layer surface), on an
// X connection of the program's own whose events the loop serves.
class TX11LinkedWindows final : public INativeWindows {
public:
    // Null when no X server can be reached.
    static std::unique_ptr<TX11LinkedWindows> Open(IEventLoop& loop);
    TX11LinkedWindows(IEventLoop& loop, xcb_connection_t* connection);
    ~TX11LinkedWindows() override;
    TX11LinkedWindows(const TX11LinkedWindows&) = delete;
    TX11LinkedWindows& operator=(const TX11LinkedWindows&) = delete;

    // Each goes out to the X server at once.
    void SetStyle(WindowHandle window, std::uint32_t style) override;
    void SetExStyle(WindowHandle window, std::uint32_t exStyle) override;
    std::uint32_t ExStyle(WindowHandle window) override;
    void SetLayeredAttributes(WindowHandle window, const LayeredAttributes& layered) override;
    void SetTopmost(WindowHandle window, bool topmost) override;
    void SetTaskbarButton(WindowHandle window, bool shown) override;
    void PictureShown(WindowHandle window, const PixelRows& picture) override;
    WindowHandle FindTopLevelWindow(std::string_view title) override;

private:
    void ReadEvents();

    IEventLoop& loop_;
    xcb_connection_t* c_;
    std::unique_ptr<INativeWindows> windows_;
    IEventLoop::Id watch_ = 0;
};

} // namespace brennix
