#include "platform/x11/X11NativeWindowsImpl.h"

#include <xcb/shape.h>

namespace brennix {

void X11NativeWindows::SetLayeredAttributes(WindowHandle window, const LayeredAttributes& layered) {
    const xcb_window_t w = Id(window);
    Known& known = Entry(w);
    if (known.layered.colorKey != layered.colorKey) {
        known.keyShape.clear(); // the next picture is shaped anew
        known.keyShapeSet = false;
    }
    known.layered = layered;
    ApplyOpacity(w, known);
    ApplyKey(w, known);
    Settle();
}

void X11NativeWindows::PictureShown(WindowHandle window, const PixelRows& picture) {
    const auto it = known_.find(Id(window));
    if (it == known_.end() || !Keyed(it->second) || !shape_) {
        return;
    }
    Known& known = it->second;
    auto rects = UnkeyedRectangles(picture, known.layered.colorKey);
    if (known.keyShapeSet && rects == known.keyShape) {
        return; // the same pixels are keyed out as before: nothing to send
    }
    known.keyShape = std::move(rects);
    known.keyShapeSet = true;
    SendKeyShape(it->first, known);
    Settle();
}

// Clicks pass through: an empty input region on the window and on its frame, which would
// take the clicks otherwise. Switched off, an empty region (ours) is given up again; a
// region the window set itself stays.
void X11NativeWindows::ApplyInput(xcb_window_t window, const Known& known) {
    if (!shape_) {
        return;
    }
    const bool through = (known.exStyle & WS_EX_TRANSPARENT) != 0;
    for (const xcb_window_t w : WindowAndFrame(window)) {
        if (through) {
            Done(xcb_shape_rectangles_checked(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT,
                                              XCB_CLIP_ORDERING_UNSORTED, w, 0, 0, 0, nullptr));
        } else if (InputIsEmpty(w)) {
            Done(xcb_shape_mask_checked(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_INPUT, w, 0, 0,
                                        XCB_PIXMAP_NONE));
        }
    }
}

bool X11NativeWindows::InputIsEmpty(xcb_window_t window) {
    Reply<xcb_shape_get_rectangles_reply_t> rects(xcb_shape_get_rectangles_reply(
        c_, xcb_shape_get_rectangles(c_, window, XCB_SHAPE_SK_INPUT), nullptr));
    return rects && rects->rectangles_len == 0;
}

// Opacity is a property the compositor reads, on the window and on its frame; opaque
// windows carry none.
void X11NativeWindows::ApplyOpacity(xcb_window_t window, const Known& known) {
    const bool translucent = (known.exStyle & WS_EX_LAYERED) != 0 &&
                             (known.layered.flags & LWA_ALPHA) != 0 && known.layered.alpha < 255;
    const std::uint32_t opacity = known.layered.alpha * 0x01010101u;
    for (const xcb_window_t w : WindowAndFrame(window)) {
        if (translucent) {
            Done(xcb_change_property_checked(c_, XCB_PROP_MODE_REPLACE, w, atoms_[Opacity],
                                             XCB_ATOM_CARDINAL, 32, 1, &opacity));
        } else {
            Done(xcb_delete_property_checked(c_, w, atoms_[Opacity]));
        }
    }
}

// Keyed out: the window's shape is the set of its pixels that are not the key colour,
// set with each new picture; otherwise the window is a plain rectangle again.
void X11NativeWindows::ApplyKey(xcb_window_t window, Known& known) {
    if (!shape_ || Keyed(known) || !known.keyShapeSet) {
        return;
    }
    known.keyShape.clear();
    known.keyShapeSet = false;
    Done(xcb_shape_mask_checked(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING, window, 0, 0,
                                XCB_PIXMAP_NONE));
}

void X11NativeWindows::SendKeyShape(xcb_window_t window, const Known& known) {
    std::vector<xcb_rectangle_t> rects;
    rects.reserve(known.keyShape.size());
    for (const auto& r : known.keyShape) {
        rects.push_back({static_cast<std::int16_t>(r.x), static_cast<std::int16_t>(r.y),
                         static_cast<std::uint16_t>(r.width),
                         static_cast<std::uint16_t>(r.height)});
    }
    Done(xcb_shape_rectangles_checked(c_, XCB_SHAPE_SO_SET, XCB_SHAPE_SK_BOUNDING,
                                      XCB_CLIP_ORDERING_YX_BANDED, window, 0, 0,
                                      static_cast<std::uint32_t>(rects.size()), rects.data()));
}

} // namespace brennix
