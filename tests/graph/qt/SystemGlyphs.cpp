/*
 * Supplies the Qt glyph source, built on first use and shared by later calls.
 */
#include "graph/frame/SystemGlyphs.h"
#include "graph/qt/QtGlyphRasteriser.h"

namespace brennix::test {

IGlyphRasteriser& SystemGlyphs() {
    static TQtGlyphRasteriser glyphs;
    return glyphs;
}

SystemFace SystemFaceName() {
    return {"DejaVu Sans", 13};
}

} // namespace brennix::test
