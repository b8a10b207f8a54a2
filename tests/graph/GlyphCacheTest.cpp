/*
 * Checks how font sizes in points become pixels and how rendered faces are kept for reuse. A
 * counting rasteriser stands behind the cache, so the length of its list tells whether a request
 * was served from the cache or drawn anew.
 */
#include "graph/GlyphCache.h"

#include <gtest/gtest.h>
#include <vector>

using namespace brennix;

namespace {

// Records the pixel sizes it is asked for; every face is as tall as that size.
class CountingRasteriser : public IGlyphRasteriser {
public:
    TFontFace Rasterise(const TFontKey&, int pixelSize) override {
        sizes.push_back(pixelSize);
        TFontFace face;
        face.Height = pixelSize;
        return face;
    }
    std::vector<int> sizes;
};

} // namespace

TEST(PointsToPixels, RoundsLikeMulDivAt96DotsPerInch) {
    struct Case {
        int points;
        double scale;
        int pixels;
    };
    // Points are rounded to pixels before the scale is applied: 8 × 96 / 72 = 10.67 becomes 11,
    // and 11 × 2 = 22, where scaling first would give 21. One point at scale 0.25 still yields 1
    // pixel, not 0.
    const Case cases[] = {{8, 1, 11}, {12, 1, 16},   {7, 1, 9},   {32, 1, 43},
                          {8, 2, 22}, {12, 1.5, 24}, {1, 0.25, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(PointsToPixels(c.points, c.scale), c.pixels) << c.points << " at " << c.scale;
    }
}

TEST(GlyphCache, RasterisesEachFontOncePerScale) {
    CountingRasteriser rasteriser;
    TGlyphCache fonts(rasteriser);
    const TFontKey key{"Tahoma", 12, false};
    const TFontFace& face = fonts.Face(key);
    // Comparing addresses shows that the same stored face comes back and that it stays in place
    // while others are added.
    EXPECT_EQ(&fonts.Face(key), &face);
    fonts.Face(TFontKey{"Tahoma", 12, true});
    fonts.Face(TFontKey{"Verdana", 12, false});
    EXPECT_EQ(&fonts.Face(key), &face) << "found again among others";
    fonts.SetScale(2);
    EXPECT_EQ(fonts.Face(key).Height, 32);
    fonts.SetScale(0);
    EXPECT_EQ(fonts.Scale(), 1.0) << "no scale is no scaling";
    // The face made at scale 1 survives the change to scale 2 and back, so no fifth entry appears
    // in the list below.
    EXPECT_EQ(&fonts.Face(key), &face);
    EXPECT_EQ(rasteriser.sizes, (std::vector<int>{16, 16, 16, 32}));
}

TEST(GlyphCache, DropsTheOldestFaceWhenFull) {
    CountingRasteriser rasteriser;
    TGlyphCache fonts(rasteriser);
    for (int size = 1; size <= 49; ++size) {
        fonts.Face(TFontKey{"Tahoma", size, false});
    }
    ASSERT_EQ(rasteriser.sizes.size(), 49u);
    fonts.Face(TFontKey{"Tahoma", 49, false});
    // Size 2 has to be asked for before size 1, because bringing size 1 back into a full cache
    // pushes another face out.
    fonts.Face(TFontKey{"Tahoma", 2, false});
    EXPECT_EQ(rasteriser.sizes.size(), 49u) << "the newest 48 are kept";
    fonts.Face(TFontKey{"Tahoma", 1, false});
    EXPECT_EQ(rasteriser.sizes.size(), 50u) << "the first went out";
}
