#pragma once

#include "graph/FontFace.h"

#include <memory>
#include <vector>

namespace brennix {

// Turns a font at a pixel size into a face: the system's text engine (Qt on Linux, GDI on
// Windows), never anti-aliased.
class IGlyphRasteriser {
public:
    virtual ~IGlyphRasteriser() = default;
    virtual TFontFace Rasterise(const TFontKey& font, int pixelSize) = 0;
    // One picture of the window is drawn: what the lookups share may go once a whole picture
    // needed none.
    virtual void PictureDrawn() {}
};

// Faces rasterised once and cached by name, size, weight and scale. Sizes are points at 96
// dots per inch, multiplied by the screen's scale factor so that the text keeps its size on a
// scaled screen while the picture is in device pixels.
class TGlyphCache : public IFontSource {
public:
    explicit TGlyphCache(IGlyphRasteriser& rasteriser) : rasteriser_(rasteriser) {}

    const TFontFace& Face(const TFontKey& font) override;
    void SetScale(double scale);
    void PictureDrawn() { rasteriser_.PictureDrawn(); }
    double Scale() const { return scale_; }

private:
    struct Entry {
        TFontKey key;
        double scale;
        TFontFace face;
    };
    IGlyphRasteriser& rasteriser_;
    std::vector<std::unique_ptr<Entry>> cache_;
    Entry* last_ = nullptr;
    double scale_ = 1.0;
};

// Pixel size of a font of the given point size at 96 dots per inch, rounded like MulDiv.
int PointsToPixels(int points, double scale);

} // namespace brennix
