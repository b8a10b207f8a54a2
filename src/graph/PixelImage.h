#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace brennix {

// One opaque pixel, 0xFFRRGGBB.
using TPixel = std::uint32_t;

// A picture of 32-bit pixels, rows top to bottom with no padding between them. That layout
// is Qt's RGB32 image and a top-down 32-bit DIB at once, so a window shows the buffer as it
// is: Qt through a QImage constructed over Bits(), Windows through SetDIBitsToDevice with a
// negative height. The buffer moves only when the size changes.
class TPixelImage {
public:
    TPixelImage() = default;
    TPixelImage(int width, int height) { Resize(width, height); }

    // Keeps the buffer when the size is unchanged; otherwise the pixels are undefined.
    void Resize(int width, int height);
    // Releases the buffer; the image is then null.
    void Reset();

    bool IsNull() const { return width_ == 0 || height_ == 0; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    int BytesPerLine() const { return width_ * static_cast<int>(sizeof(TPixel)); }

    TPixel* Bits() { return pixels_.data(); }
    const TPixel* Bits() const { return pixels_.data(); }
    TPixel* Row(int y) { return pixels_.data() + Index(0, y); }
    const TPixel* Row(int y) const { return pixels_.data() + Index(0, y); }
    // Unchecked; the caller keeps x and y inside the picture.
    TPixel Pixel(int x, int y) const {
        assert(x >= 0 && y >= 0 && x < width_ && y < height_);
        return pixels_[Index(x, y)];
    }
    void SetPixel(int x, int y, TPixel pixel) {
        assert(x >= 0 && y >= 0 && x < width_ && y < height_);
        pixels_[Index(x, y)] = pixel;
    }
    void Fill(TPixel pixel);

    // Same size and the same pixels.
    bool operator==(const TPixelImage& other) const {
        return width_ == other.width_ && height_ == other.height_ && pixels_ == other.pixels_;
    }

private:
    std::size_t Index(int x, int y) const {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    std::vector<TPixel> pixels_;
    int width_ = 0;
    int height_ = 0;
};

} // namespace brennix
