#pragma once

#include "graph/GlyphCache.h"

namespace brennix {

// Glyphs from the system's fonts through Qt, drawn without anti-aliasing.
class TQtGlyphRasteriser : public IGlyphRasteriser {
public:
    TFontFace Rasterise(const TFontKey& font, int pixelSize) override;
};

} // namespace brennix
