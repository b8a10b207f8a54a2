/*
 * Runs PremultiplyPicture on pictures small enough to work out by hand. A table of single pixels
 * goes through Convert to pin down keying, scaling by alpha and inversion. A second test uses two
 * padded rows, since one pixel cannot show a wrong stride.
 */
#include "graph/OverlayPixels.h"

#include <gtest/gtest.h>
#include <vector>

using namespace brennix;

namespace {

constexpr std::uint32_t kKey = 0x302010;        // 0x00BBGGRR
constexpr std::uint32_t kKeyPixel = 0xFF102030; // the same colour as the picture holds it
constexpr std::uint32_t kNearKey = 0xFF102031;  // one step of blue away
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kGreen = 0x0000FF00; // the picture's own alpha byte is not used

std::uint32_t Convert(std::uint32_t pixel, bool keyed, std::uint8_t alpha, bool inverted) {
    const PixelRows picture{&pixel, 1, 1, 1};
    // Starts as a value no case expects, so a keyed pixel must really be written as 0, not
    // skipped.
    std::uint32_t out = 0xDEADBEEF;
    PremultiplyPicture(picture, keyed, kKey, alpha, inverted, &out, 1);
    return out;
}

} // namespace

TEST(PremultiplyPicture, KeysExactlyTheKeyColourAndPremultipliesTheRest) {
    struct Case {
        const char* name;
        std::uint32_t pixel;
        bool keyed;
        std::uint8_t alpha;
        bool inverted;
        std::uint32_t expected;
    };
    // At alpha 178 the channel 0x40 gives 64 * 178 / 255 = 44.67, expected as 45 (0x2D), so
    // truncating would fail. The inverted key pixel expects 0: the key is matched against the
    // colour as stored, not its inverse.
    const Case cases[] = {
        {"opaque stays as it is, alpha byte set", kGreen, false, 255, false, 0xFF00FF00},
        {"key colour without keying is drawn", kKeyPixel, false, 255, false, 0xFF102030},
        {"key colour keyed: fully see-through", kKeyPixel, true, 255, false, 0},
        {"key colour keyed at any alpha", kKeyPixel, true, 127, false, 0},
        {"a colour next to the key is drawn", kNearKey, true, 255, false, 0xFF102031},
        {"half transparent white: channels scaled, rounded", kWhite, false, 127, false, 0x7F7F7F7F},
        {"transparency 30: alpha 178", 0xFF804020, false, 178, false, 0xB2592D16},
        {"invisible: nothing left", kWhite, false, 0, false, 0},
        {"inverted blink step", kGreen, false, 255, true, 0xFFFF00FF},
        {"inverted key colour is still keyed", kKeyPixel, true, 255, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Convert(c.pixel, c.keyed, c.alpha, c.inverted), c.expected);
    }
}

TEST(PremultiplyPicture, WalksBothStridesAndLeavesTheRestOfARowAlone) {
    // Two rows of two pixels in rows of three, written into rows of four.
    const std::vector<std::uint32_t> pixels{kGreen,    kKeyPixel, 0x11111111,
                                            kKeyPixel, kWhite,    0x22222222};
    std::vector<std::uint32_t> out(8, 0xAAAAAAAA);
    // Strides count pixels: the second row is read from index 3 and written from index 4.
    PremultiplyPicture({pixels.data(), 2, 2, 3}, true, kKey, 255, false, out.data(), 4);
    const std::vector<std::uint32_t> expected{0xFF00FF00, 0,          0xAAAAAAAA, 0xAAAAAAAA,
                                              0,          0xFFFFFFFF, 0xAAAAAAAA, 0xAAAAAAAA};
    EXPECT_EQ(out, expected);
}
