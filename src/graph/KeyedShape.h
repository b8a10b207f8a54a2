#pragma once

#include "platform/NativeWindows.h"

#include <cstdint>
#include <vector>

namespace brennix {

struct ShapeRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool operator==(const ShapeRect&) const = default;
};

// The pixels of the picture that are not exactly the key colour (0x00BBGGRR), as rectangles
// sorted by rows and, within a row, from left to right; rows with the same runs are joined
// into one band, so the list is ordered the way X11's YXBanded shapes are.
std::vector<ShapeRect> UnkeyedRectangles(const PixelRows& picture, std::uint32_t colorKey);

// Rectangles of a picture drawn at `scale` device pixels to a logical one, in logical pixels:
// each grown to the logical pixels it touches, so no drawn pixel falls outside.
std::vector<ShapeRect> LogicalRectangles(const std::vector<ShapeRect>& pixels, double scale);

} // namespace brennix
