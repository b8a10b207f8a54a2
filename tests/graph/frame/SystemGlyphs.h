#pragma once

#include "graph/GlyphCache.h"

namespace brennix::test {

// The glyph source of the system the test program is built for; each test program that
// draws with real fonts defines it.
IGlyphRasteriser& SystemGlyphs();

} // namespace brennix::test
