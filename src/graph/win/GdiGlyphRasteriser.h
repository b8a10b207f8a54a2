#pragma once

#include "graph/GlyphCache.h"

namespace brennix {

// Glyphs from the system's fonts through GDI, drawn without anti-aliasing
// (NONANTIALIASED_QUALITY) into a 32-bit DIB section.
class TGdiGlyphRasteriser : public IGlyphRasteriser {
public:
    TFontFace Rasterise(const TFontKey& font, int pixelSize) override;
};

} // namespace brennix
