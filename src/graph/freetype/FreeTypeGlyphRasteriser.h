#pragma once

#include "graph/GlyphCache.h"

#include <memory>

namespace brennix {

// Glyphs from the system's fonts through fontconfig and FreeType, drawn without
// anti-aliasing: the font a name and weight match is found as every desktop program finds
// it, and each glyph is rendered to one bit per pixel.
class TFreeTypeGlyphRasteriser : public IGlyphRasteriser {
public:
    TFreeTypeGlyphRasteriser();
    ~TFreeTypeGlyphRasteriser() override;
    TFreeTypeGlyphRasteriser(const TFreeTypeGlyphRasteriser&) = delete;
    TFreeTypeGlyphRasteriser& operator=(const TFreeTypeGlyphRasteriser&) = delete;

    // An empty face (no glyphs, height 0) where no font at all can be had.
    TFontFace Rasterise(const TFontKey& font, int pixelSize) override;

    // Lets go of the font configuration the lookups since the last call shared: reading it
    // takes milliseconds, keeping it holds a few hundred kilobytes.
    void EndLookups();
    // The configuration goes once a whole picture needed no lookup, so that pictures drawn
    // one after another with new fonts (the start, a font change) share one reading.
    void PictureDrawn() override;

private:
    struct Library;
    std::unique_ptr<Library> library_;
    bool lookedUp_ = false; // since the last picture drawn
};

} // namespace brennix
