#include "graph/frame/SystemGlyphs.h"
#include "graph/win/GdiGlyphRasteriser.h"

namespace brennix::test {

IGlyphRasteriser& SystemGlyphs() {
    static TGdiGlyphRasteriser glyphs;
    return glyphs;
}

} // namespace brennix::test
