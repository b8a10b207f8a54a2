/*
 * Converts a picture row by row into premultiplied pixels with one alpha for the whole picture,
 * leaving key-coloured pixels fully clear. Source and target each have their own stride.
 */
#include "graph/OverlayPixels.h"

#include <array>
#include <cstddef>

namespace brennix {

void PremultiplyPicture(const PixelRows& picture, bool keyed, std::uint32_t colorKey,
                        std::uint8_t alpha, bool inverted, std::uint32_t* out,
                        int outStridePixels) {
    // The picture's pixels are 0x??RRGGBB, the key 0x00BBGGRR.
    const std::uint32_t key =
        ((colorKey & 0xFFu) << 16) | (colorKey & 0xFF00u) | ((colorKey >> 16) & 0xFFu);
    // Alpha is fixed for the call, so each channel value is scaled once here. Adding 127 rounds to
    // nearest: 3 at alpha 128 gives 511 / 255 = 2. No entry exceeds alpha, as premultiplied colour
    // requires.
    std::array<std::uint8_t, 256> scaled{};
    for (unsigned c = 0; c < scaled.size(); ++c) {
        scaled[c] = static_cast<std::uint8_t>((c * alpha + 127) / 255);
    }
    const std::uint32_t alphaBits = static_cast<std::uint32_t>(alpha) << 24;
    // XOR with 0xFFFFFF turns each channel c into 255 − c; XOR with 0 changes nothing.
    const std::uint32_t flip = inverted ? 0xFFFFFFu : 0u;
    for (int y = 0; y < picture.height; ++y) {
        const std::uint32_t* row =
            picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stridePixels;
        std::uint32_t* target = out + static_cast<std::ptrdiff_t>(y) * outStridePixels;
        for (int x = 0; x < picture.width; ++x) {
            const std::uint32_t colour = row[x] & 0xFFFFFFu;
            if (keyed && colour == key) {
                target[x] = 0;
                continue;
            }
            const std::uint32_t shown = colour ^ flip;
            target[x] = alphaBits | (std::uint32_t{scaled[(shown >> 16) & 0xFFu]} << 16) |
                        (std::uint32_t{scaled[(shown >> 8) & 0xFFu]} << 8) | scaled[shown & 0xFFu];
        }
    }
}

} // namespace brennix
