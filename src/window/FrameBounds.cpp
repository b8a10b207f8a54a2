/*
 * Converts between a window's client bounds and its outer bounds by adding or taking off the frame
 * on each side.
 */
#include "window/FrameBounds.h"

#include <algorithm>

namespace brennix {

WindowBounds OuterOfClient(const WindowBounds& client, const std::optional<FrameExtents>& frame) {
    if (!frame) {
        return client;
    }
    return {client.left - frame->left, client.top - frame->top,
            client.width + frame->left + frame->right, client.height + frame->top + frame->bottom};
}

WindowBounds ClientOfOuter(const WindowBounds& outer, const std::optional<FrameExtents>& frame) {
    if (!frame) {
        return {outer.left, outer.top, std::max(outer.width, 1), std::max(outer.height, 1)};
    }
    // A size raised to 1 does not convert back: outer width 5 with 4 + 4 of frame gives 1, which
    // returns as 9.
    return {outer.left + frame->left, outer.top + frame->top,
            std::max(outer.width - frame->left - frame->right, 1),
            std::max(outer.height - frame->top - frame->bottom, 1)};
}

} // namespace brennix
