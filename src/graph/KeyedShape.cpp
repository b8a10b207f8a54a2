/*
 * Turns a colour-keyed picture into the list of rectangles that cover its visible pixels. Each row
 * is split into runs, and a row whose runs match the band above makes that band taller instead of
 * adding rectangles. A second step converts such a list from device to logical pixels.
 */
#include "graph/KeyedShape.h"

#include <cmath>

#include <cstddef>

namespace brennix {

namespace {

// The runs of one row: rectangles of height 1 at row y.
void RowRuns(const std::uint32_t* row, int width, std::uint32_t key, int y,
             std::vector<ShapeRect>& runs) {
    // Key pixels are skipped before each run, so a row that ends in them leaves x == start and
    // adds no empty rectangle.
    int x = 0;
    while (x < width) {
        while (x < width && (row[x] & 0xFFFFFFu) == key) {
            ++x;
        }
        const int start = x;
        while (x < width && (row[x] & 0xFFFFFFu) != key) {
            ++x;
        }
        if (x > start) {
            runs.push_back({start, y, x - start, 1});
        }
    }
}

// Compares columns only, since y and height differ between a band and a new row; the caller has
// already matched the counts.
bool SameRuns(const ShapeRect* a, const ShapeRect* b, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
        if (a[i].x != b[i].x || a[i].width != b[i].width) {
            return false;
        }
    }
    return true;
}

} // namespace

std::vector<ShapeRect> UnkeyedRectangles(const PixelRows& picture, std::uint32_t colorKey) {
    // The picture's pixels are 0x??RRGGBB, the key 0x00BBGGRR.
    const std::uint32_t key =
        ((colorKey & 0xFFu) << 16) | (colorKey & 0xFF00u) | ((colorKey >> 16) & 0xFFu);
    std::vector<ShapeRect> rects;
    std::vector<ShapeRect> runs;
    std::size_t bandStart = 0; // first rectangle of the band the last row joined
    std::size_t bandSize = 0;
    for (int y = 0; y < picture.height; ++y) {
        runs.clear();
        RowRuns(picture.pixels + static_cast<std::ptrdiff_t>(y) * picture.stridePixels,
                picture.width, key, y, runs);
        // bandSize > 0 keeps rects[bandStart] in range: after a row without runs, bandStart may
        // equal rects.size().
        const bool continues = bandSize == runs.size() && bandSize > 0 &&
                               rects[bandStart].y + rects[bandStart].height == y &&
                               SameRuns(&rects[bandStart], runs.data(), bandSize);
        if (continues) {
            for (std::size_t i = 0; i < bandSize; ++i) {
                ++rects[bandStart + i].height;
            }
            continue;
        }
        bandStart = rects.size();
        bandSize = runs.size();
        rects.insert(rects.end(), runs.begin(), runs.end());
    }
    return rects;
}

std::vector<ShapeRect> LogicalRectangles(const std::vector<ShapeRect>& pixels, double scale) {
    if (scale <= 1.0) {
        return pixels;
    }
    const auto down = [scale](int pixel) { return static_cast<int>(std::floor(pixel / scale)); };
    const auto up = [scale](int pixel) { return static_cast<int>(std::ceil(pixel / scale)); };
    std::vector<ShapeRect> logical;
    logical.reserve(pixels.size());
    for (const ShapeRect& r : pixels) {
        // Both edges are rounded outward, not the width: at scale 1.5, pixel 1 of width 1 gives 0
        // to 2, while a rounded-up width alone would give 0 to 1.
        const int left = down(r.x);
        const int top = down(r.y);
        logical.push_back({left, top, up(r.x + r.width) - left, up(r.y + r.height) - top});
    }
    return logical;
}

} // namespace brennix
