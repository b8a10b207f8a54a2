/*
 * Draws lines, filled areas and bitmap text straight into the pixels of an attached image, using
 * the current pen, brush and font. SetImage must come first and again after the image is resized,
 * since the pixel pointer and size are cached. Lines and fills are clipped to those cached bounds,
 * and with no image attached the bounds are zero, so they draw nothing.
 */
#include "graph/Canvas.h"

#include "graph/LineSteps.h"

#include <algorithm>
#include <cstdint>

namespace brennix {
namespace {

// A static object, so that Face can return a reference that stays valid when no font source is
// set.
const TFontFace& EmptyFace() {
    static const TFontFace face;
    return face;
}

} // namespace

void TCanvas::SetImage(TPixelImage* image) {
    image_ = image;
    if (image == nullptr || image->IsNull()) {
        bits_ = nullptr;
        width_ = height_ = 0;
        stride_ = 0;
        return;
    }
    bits_ = image->Bits();
    stride_ = image->Width();
    width_ = image->Width();
    height_ = image->Height();
}

// Leaving out the end pixel lets chained calls draw each shared vertex once, as the start of the
// next segment. The pen moves to the end point even if the whole line lies outside the image.
void TCanvas::LineTo(int x2, int y2) {
    const TLineSteps line(penX_, penY_, x2, y2);
    // The end pixel is left out; only the part inside the image is stepped.
    const TLineSteps::TRange inside =
        line.Within({0, line.Length() - 1}, 0, 0, width_ - 1, height_ - 1);
    const TPixel rgb = ToPixel(Pen.Color);
    const bool dotted = Pen.Style == TPenStyle::Dot;
    // Because n counts from the pen and not from the clipped start, dots keep their phase: a
    // horizontal line from x = -3 reaches x = 0 at n = 3, which is skipped, and x = 1 is drawn.
    line.Walk(inside, [&](std::int64_t n, int x, int y) {
        // Dotted: every other pixel, counted from the pen position.
        if (!dotted || n % 2 == 0) {
            PixelRef(x, y) = rgb;
        }
    });
    penX_ = x2;
    penY_ = y2;
}

// Corners may come in any order; the larger coordinates are exclusive.
void TCanvas::FillRect(int x1, int y1, int x2, int y2, TColor colour) {
    const int left = std::max(std::min(x1, x2), 0);
    const int right = std::min(std::max(x1, x2), width_); // exclusive
    const int top = std::max(std::min(y1, y2), 0);
    const int bottom = std::min(std::max(y1, y2), height_); // exclusive
    const TPixel rgb = ToPixel(colour);
    for (int y = top; y < bottom; ++y) {
        TPixel* line = &PixelRef(0, y);
        // The max keeps the range from running backwards when the area lies beyond an edge:
        // columns 50 to 60 on a width of 40 give left 50 and right 40, so nothing is filled.
        std::fill(line + left, line + std::max(left, right), rgb);
    }
}

// The far edges are exclusive: (0, 0, 10, 5) covers columns 0 to 9 and rows 0 to 4, and equal
// coordinates draw nothing. With a brush that is not solid, only the outline is painted.
void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    const int left = std::min(x1, x2);
    const int right = std::max(x1, x2) - 1;
    const int top = std::min(y1, y2);
    const int bottom = std::max(y1, y2) - 1;
    if (right < left || bottom < top) {
        return;
    }
    if (Brush.Style == TBrushStyle::Solid) {
        FillRect(left, top, right + 1, bottom + 1, Brush.Color);
    }
    // The outline is drawn solid whatever the pen style; the frame only outlines with solid
    // pens.
    FillRect(left, top, right + 1, top + 1, Pen.Color);
    FillRect(left, bottom, right + 1, bottom + 1, Pen.Color);
    FillRect(left, top, left + 1, bottom + 1, Pen.Color);
    FillRect(right, top, right + 1, bottom + 1, Pen.Color);
}

// Looked up on each call, so a change to Font takes effect with the next text.
const TFontFace& TCanvas::Face() {
    return fonts_ != nullptr ? fonts_->Face(Font) : EmptyFace();
}

TTextSize TCanvas::TextExtent(std::string_view text) {
    return Face().Extent(text);
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    const TFontFace& face = Face();
    if (FillTextCells) {
        const TTextSize size = face.Extent(text);
        FillRect(x, y, x + size.cx, y + size.cy, Brush.Color);
    }
    int cursor = x;
    for (char c : text) {
        const TFontFace::Glyph& glyph = face.GlyphOf(c);
        for (const TFontFace::Pixel& p : glyph.Pixels) {
            SetPixel(cursor + p.x, y + p.y, Font.Color);
        }
        cursor += glyph.Advance;
    }
}

void TCanvas::TextOutRotated(int x, int y, std::string_view text) {
    const TFontFace& face = Face();
    if (FillTextCells) {
        const TTextSize size = face.Extent(text);
        // Text 30 wide and 10 high at (5, 100) fills columns 5 to 14 and rows 71 to 100, since it
        // runs upwards from y.
        FillRect(x, y - size.cx + 1, x + size.cy, y + 1, Brush.Color);
    }
    // A glyph pixel at (along, down) of the upright text lands at (x + down, y − along).
    int cursor = 0;
    for (char c : text) {
        const TFontFace::Glyph& glyph = face.GlyphOf(c);
        for (const TFontFace::Pixel& p : glyph.Pixels) {
            SetPixel(x + p.y, y - (cursor + p.x), Font.Color);
        }
        cursor += glyph.Advance;
    }
}

} // namespace brennix
