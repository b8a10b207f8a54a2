#pragma once

#include "graph/PixelImage.h"
#include "settings/SettingsFields.h"

namespace brennix {

// Settings colours are 0x00BBGGRR; pictures hold opaque 0xFFRRGGBB. This is the only place
// the two byte orders meet.
inline TPixel ToPixel(TColor colour) {
    return 0xFF000000u | ((colour & 0xFFu) << 16) | (colour & 0xFF00u) | ((colour >> 16) & 0xFFu);
}

// The settings colour of a pixel; its alpha is dropped.
inline TColor FromPixel(TPixel pixel) {
    return ((pixel & 0xFFu) << 16) | (pixel & 0xFF00u) | ((pixel >> 16) & 0xFFu);
}

} // namespace brennix
