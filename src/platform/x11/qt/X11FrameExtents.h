#pragma once

#include "platform/NativeWindows.h"
#include "window/FrameBounds.h"

#include <functional>
#include <memory>
#include <optional>

namespace brennix {

// The frame the window manager reports for one of our windows (_NET_FRAME_EXTENTS), over
// the connection Qt has open; none while it reports none, and where Qt does not run on X11.
std::optional<FrameExtents> ReportedFrameExtents(WindowHandle window);

// Tells `reported` the window each time the window manager reports a frame for one
// (_NET_FRAME_EXTENTS given a value), for as long as it lives; tells nothing where Qt does
// not run on X11. Called from within Qt's event handling, before Qt has seen the change.
class TFrameExtentsWatch {
public:
    explicit TFrameExtentsWatch(std::function<void(WindowHandle)> reported);
    ~TFrameExtentsWatch();
    TFrameExtentsWatch(const TFrameExtentsWatch&) = delete;
    TFrameExtentsWatch& operator=(const TFrameExtentsWatch&) = delete;

private:
    class Filter;
    std::unique_ptr<Filter> filter_;
};

} // namespace brennix
