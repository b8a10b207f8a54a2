#include "graph/PixelImage.h"

#include <algorithm>

namespace brennix {

void TPixelImage::Resize(int width, int height) {
    if (width <= 0 || height <= 0) {
        Reset();
        return;
    }
    if (width == width_ && height == height_) {
        return;
    }
    width_ = width;
    height_ = height;
    // A fresh buffer rather than a resized one: the old pixels mean nothing in the new
    // geometry, and a shrink hands the memory back.
    pixels_ =
        std::vector<TPixel>(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
}

void TPixelImage::Reset() {
    pixels_ = {};
    width_ = height_ = 0;
}

void TPixelImage::Fill(TPixel pixel) {
    std::fill(pixels_.begin(), pixels_.end(), pixel);
}

} // namespace brennix
