#include "graph/frame/SystemGlyphs.h"
#include "graph/qt/QtGlyphRasteriser.h"

namespace brennix::test {

IGlyphRasteriser& SystemGlyphs() {
    static TQtGlyphRasteriser glyphs;
    return glyphs;
}

} // namespace brennix::test
