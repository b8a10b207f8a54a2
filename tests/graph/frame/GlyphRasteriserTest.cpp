// The system's glyph source, the same checks on every system.
#include "graph/GlyphCache.h"
#include "graph/frame/SystemGlyphs.h"

#include <gtest/gtest.h>

using namespace brennix;
using namespace brennix::test;

// The face name comes from the system's own definition, so these checks hold no font name
// themselves.
TEST(SystemGlyphRasteriser, GivesReadableFacesThatScaleWithTheScreen) {
    TGlyphCache fonts(SystemGlyphs());
    const SystemFace system = SystemFaceName();
    const TFontKey key{system.name, 12, false};
    const TFontFace& face = fonts.Face(key);
    EXPECT_GE(face.Height, system.minimumHeightAt12);
    EXPECT_GT(face.Extent("DL: 1.8 kB/s").cx, face.Extent("1.8").cx);
    EXPECT_TRUE(face.GlyphOf(' ').Pixels.empty());
    EXPECT_FALSE(face.GlyphOf('W').Pixels.empty());
    EXPECT_GT(face.GlyphOf('W').Pixels.size(), face.GlyphOf('.').Pixels.size());
    // Comparing addresses shows that the very same glyph is handed out, not merely one that looks
    // alike.
    EXPECT_EQ(&face.GlyphOf('\x01'), &face.GlyphOf('?')) << "outside ASCII: '?'";
    const TFontFace& bold = fonts.Face(TFontKey{system.name, 12, true});
    EXPECT_GT(bold.GlyphOf('W').Pixels.size(), face.GlyphOf('W').Pixels.size());

    // Both sizes are copied before the scale changes, so the comparison does not rely on the old
    // face reference.
    const int height = face.Height;
    const int width = face.Extent("0123456789").cx;
    fonts.SetScale(2);
    const TFontFace& doubled = fonts.Face(key);
    // Glyph metrics are whole pixels, so doubling the scale need not double them exactly.
    EXPECT_NEAR(doubled.Height, 2 * height, 2);
    EXPECT_NEAR(doubled.Extent("0123456789").cx, 2 * width, 4);
}
