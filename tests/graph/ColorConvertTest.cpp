#include "graph/ColorConvert.h"

#include <gtest/gtest.h>

using namespace brennix;

namespace {

// Settings colours are 0x00BBGGRR, pixels 0xFFRRGGBB: red and blue trade places, and a pixel's
// alpha never reaches the settings file.
TEST(ColorConvert, SettingsColoursAndPixelsTradeRedAndBlue) {
    struct Case {
        TColor colour;
        brennix::TPixel pixel;
    };
    const Case cases[] = {
        {0x000000FFu, 0xFFFF0000u}, // red
        {0x0000FF00u, 0xFF00FF00u}, // green
        {0x00FF0000u, 0xFF0000FFu}, // blue
        {0x00123456u, 0xFF563412u}, {0x00000000u, 0xFF000000u}, {0x00FFFFFFu, 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(brennix::ToPixel(c.colour), c.pixel) << std::hex << c.colour;
        EXPECT_EQ(brennix::FromPixel(c.pixel), c.colour) << std::hex << c.pixel;
        EXPECT_EQ(brennix::FromPixel(c.pixel & 0x00FFFFFFu), c.colour) << "alpha ignored";
    }
}

} // namespace
