// The font configuration goes between runs of lookups: a font asked for afterwards (another
// font chosen in the options window, another size) is found and drawn exactly as a
// rasteriser that never let go draws it.
#include "graph/freetype/FreeTypeGlyphRasteriser.h"

#include <gtest/gtest.h>
#include <string>

using namespace brennix;

namespace {

void ExpectSame(const TFontFace& a, const TFontFace& b, const std::string& what) {
    EXPECT_GT(a.Height, 0) << what;
    EXPECT_EQ(a.Height, b.Height) << what;
    for (int i = 0; i < TFontFace::kCount; ++i) {
        const auto& ga = a.Glyphs[static_cast<std::size_t>(i)];
        const auto& gb = b.Glyphs[static_cast<std::size_t>(i)];
        EXPECT_EQ(ga.Advance, gb.Advance) << what << ", glyph " << i;
        ASSERT_EQ(ga.Pixels.size(), gb.Pixels.size()) << what << ", glyph " << i;
        for (std::size_t p = 0; p < ga.Pixels.size(); ++p) {
            EXPECT_EQ(ga.Pixels[p].x, gb.Pixels[p].x) << what << ", glyph " << i;
            EXPECT_EQ(ga.Pixels[p].y, gb.Pixels[p].y) << what << ", glyph " << i;
        }
    }
}

struct Lookup {
    TFontKey font;
    int pixelSize;
};

TEST(FreeTypeGlyphs, FontsAreFoundAgainAfterTheConfigurationIsLetGo) {
    const Lookup lookups[] = {
        {{"Tahoma", 8, false}, 16},     {{"Tahoma", 8, false}, 11},
        {{"DejaVu Sans", 8, true}, 13}, {{"DejaVu Sans Mono", 8, false}, 20},
        {{"Tahoma", 8, false}, 16},
    };
    TFreeTypeGlyphRasteriser kept;
    TFreeTypeGlyphRasteriser lettingGo;
    int step = 0;
    for (const Lookup& lookup : lookups) {
        const std::string what = lookup.font.Name + " " + std::to_string(lookup.pixelSize) +
                                 " px, step " + std::to_string(step);
        ExpectSame(lettingGo.Rasterise(lookup.font, lookup.pixelSize),
                   kept.Rasterise(lookup.font, lookup.pixelSize), what);
        // Both ways of letting go: a picture that needed no new font after one that did, and
        // at once.
        if (step % 2 == 0) {
            lettingGo.PictureDrawn();
            lettingGo.PictureDrawn();
        } else {
            lettingGo.EndLookups();
        }
        ++step;
    }
}

} // namespace
