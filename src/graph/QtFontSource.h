#pragma once

#include "graph/FontFace.h"

#include <memory>
#include <vector>

namespace brennix {

// Faces rasterised from the system's fonts through Qt, cached by name, size and weight.
// Sizes are points at 96 dots per inch, multiplied by the screen's scale factor so that the
// text keeps its size on a scaled screen while the picture is in device pixels.
class TQtFontSource : public IFontSource {
public:
    const TFontFace& Face(const TFontKey& font) override;
    void SetScale(double scale);
    double Scale() const { return scale_; }

private:
    struct Entry {
        TFontKey key;
        double scale;
        TFontFace face;
    };
    std::vector<std::unique_ptr<Entry>> cache_;
    Entry* last_ = nullptr;
    double scale_ = 1.0;
};

// Pixel size of a font of the given point size at 96 dots per inch, rounded like MulDiv.
int PointsToPixels(int points, double scale);

} // namespace brennix
