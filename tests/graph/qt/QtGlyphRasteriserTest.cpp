/*
 * Checks the Qt glyph source through the glyph cache with one fixed face: text extents, blank and
 * inked glyphs, the fallback to '?', and growth with the screen scale.
 */
#include "graph/qt/QtGlyphRasteriser.h"

#include <gtest/gtest.h>

using namespace brennix;

TEST(QtGlyphRasteriser, GivesReadableFacesThatScaleWithTheScreen) {
    TQtGlyphRasteriser glyphs;
    TGlyphCache fonts(glyphs);
    const TFontKey key{"DejaVu Sans", 12, false};
    const TFontFace& face = fonts.Face(key);
    EXPECT_GT(face.Height, 12);
    EXPECT_GT(face.Extent("DL: 1.8 kB/s").cx, face.Extent("1.8").cx);
    EXPECT_TRUE(face.GlyphOf(' ').Pixels.empty());
    EXPECT_FALSE(face.GlyphOf('W').Pixels.empty());
    EXPECT_EQ(&face.GlyphOf('\x01'), &face.GlyphOf('?')) << "outside ASCII: '?'";

    const int height = face.Height;
    const int width = face.Extent("0123456789").cx;
    fonts.SetScale(2);
    const TFontFace& doubled = fonts.Face(key);
    // Rounding to whole pixels allows a small deviation from exact doubling, more for ten digits
    // than for one height.
    EXPECT_NEAR(doubled.Height, 2 * height, 2);
    EXPECT_NEAR(doubled.Extent("0123456789").cx, 2 * width, 4);
}
