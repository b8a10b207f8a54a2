#pragma once

#include "graph/PixelImage.h"

#include <QImage>

namespace brennix {

// The picture as a Qt image over the same pixels, without a copy; valid while the picture
// keeps its size. ratio is the picture's device pixels per logical pixel.
inline QImage QtImageOver(const TPixelImage& image, qreal ratio = 1.0) {
    if (image.IsNull()) {
        return {};
    }
    QImage view(reinterpret_cast<const uchar*>(image.Bits()), image.Width(), image.Height(),
                image.BytesPerLine(), QImage::Format_RGB32);
    view.setDevicePixelRatio(ratio);
    return view;
}

} // namespace brennix
