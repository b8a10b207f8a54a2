/*
 * Supplies the GDI glyph source, built on first use and shared by later calls.
 */
#include "graph/frame/SystemGlyphs.h"
#include "graph/win/GdiGlyphRasteriser.h"

namespace brennix::test {

IGlyphRasteriser& SystemGlyphs() {
    static TGdiGlyphRasteriser glyphs;
    return glyphs;
}

SystemFace SystemFaceName() {
    return {"Tahoma", 16};
}

} // namespace brennix::test
