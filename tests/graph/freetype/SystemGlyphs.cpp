/*
 * Supplies one FreeType rasteriser, built on the first call and shared by later ones.
 */
#include "graph/frame/SystemGlyphs.h"
#include "graph/freetype/FreeTypeGlyphRasteriser.h"

namespace brennix::test {

IGlyphRasteriser& SystemGlyphs() {
    static TFreeTypeGlyphRasteriser glyphs;
    return glyphs;
}

SystemFace SystemFaceName() {
    return {"DejaVu Sans", 13};
}

} // namespace brennix::test
