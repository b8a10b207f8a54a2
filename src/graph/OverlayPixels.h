#pragma once

#include "platform/NativeWindows.h"

#include <cstdint>

namespace brennix {

// Writes `picture` (0x??RRGGBB) as premultiplied 0xAARRGGBB pixels, the way a compositor
// blends a surface buffer: every pixel takes `alpha` (colour channels scaled by alpha/255,
// rounded), and with `keyed` a pixel of exactly `colorKey` (0x00BBGGRR) becomes 0, fully
// see-through. `inverted`: the colours are inverted first (a blink step); the key still
// applies to the colour the picture holds. `out` has `outStridePixels` pixels a row.
void PremultiplyPicture(const PixelRows& picture, bool keyed, std::uint32_t colorKey,
                        std::uint8_t alpha, bool inverted, std::uint32_t* out, int outStridePixels);

} // namespace brennix
