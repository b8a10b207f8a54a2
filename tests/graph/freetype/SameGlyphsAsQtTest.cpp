// The labels' glyphs from fontconfig and FreeType against those Qt draws for the same font:
// the same cell height and advances, so that label fitting and places stay as they were,
// and at most one pixel in a hundred set differently (the two place a few glyphs a pixel
// apart at some sizes).
#include "graph/freetype/FreeTypeGlyphRasteriser.h"
#include "graph/qt/QtGlyphRasteriser.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>
#include <vector>

using namespace brennix;

namespace {

struct Difference {
    int advances = 0; // glyphs whose advance differs
    std::size_t pixels = 0;
    std::size_t differing = 0; // pixels set by one and not the other
};

std::vector<std::pair<int, int>> Sorted(const std::vector<TFontFace::Pixel>& pixels) {
    std::vector<std::pair<int, int>> sorted;
    sorted.reserve(pixels.size());
    for (const auto& p : pixels) {
        sorted.emplace_back(p.x, p.y);
    }
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

Difference Compare(const TFontFace& a, const TFontFace& b) {
    Difference d;
    for (int i = 0; i < TFontFace::kCount; ++i) {
        const auto& ga = a.Glyphs[static_cast<std::size_t>(i)];
        const auto& gb = b.Glyphs[static_cast<std::size_t>(i)];
        d.advances += ga.Advance != gb.Advance ? 1 : 0;
        const auto pa = Sorted(ga.Pixels);
        const auto pb = Sorted(gb.Pixels);
        std::vector<std::pair<int, int>> differing;
        std::set_symmetric_difference(pa.begin(), pa.end(), pb.begin(), pb.end(),
                                      std::back_inserter(differing));
        d.pixels += pa.size();
        d.differing += differing.size();
    }
    return d;
}

TEST(FreeTypeGlyphs, MatchQtsForTheSameFont) {
    TQtGlyphRasteriser qt;
    TFreeTypeGlyphRasteriser freeType;
    for (const char* name : {"DejaVu Sans", "Tahoma"}) {
        for (const bool bold : {false, true}) {
            // Every pixel size the settings' 8 to 32 points give at 96 dots per inch and
            // on a screen scaled by up to 2, as far as Qt draws glyphs from FreeType's
            // bitmaps too: larger ones it fills as outlines of its own.
            for (int size = 8; size <= 64; size += size < 32 ? 1 : 4) {
                const TFontKey key{name, 8, bold};
                const TFontFace fromQt = qt.Rasterise(key, size);
                const TFontFace fromFreeType = freeType.Rasterise(key, size);
                const Difference d = Compare(fromQt, fromFreeType);
                const std::string what =
                    std::string(name) + (bold ? " bold " : " ") + std::to_string(size) + " px";
                EXPECT_EQ(fromFreeType.Height, fromQt.Height) << what;
                EXPECT_EQ(d.advances, 0) << what;
                EXPECT_LE(d.differing * 100, d.pixels)
                    << what << ": " << d.differing << " of " << d.pixels << " pixels differ";
            }
        }
    }
}

} // namespace
