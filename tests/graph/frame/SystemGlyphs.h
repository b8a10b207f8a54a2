#pragma once

#include "graph/GlyphCache.h"

namespace brennix::test {

// The glyph source of the system the test program is built for; each test program that
// draws with real fonts defines it.
IGlyphRasteriser& SystemGlyphs();

// A face every machine of that system has, and the least height its 12-point glyphs reach.
struct SystemFace {
    const char* name;
    int minimumHeightAt12;
};
SystemFace SystemFaceName();

} // namespace brennix::test
