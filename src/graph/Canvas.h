#pragma once

#include "graph/ColorConvert.h"
#include "graph/FontFace.h"
#include "graph/PixelImage.h"
#include "settings/SettingsFields.h"

#include <cstddef>
#include <string_view>

namespace brennix {

enum class TPenStyle { Solid, Dot };
enum class TBrushStyle { Solid, Clear };

struct TPen {
    TColor Color = 0;
    TPenStyle Style = TPenStyle::Solid;
    int Width = 1;
};

struct TBrush {
    TColor Color = 0xFFFFFF;
    TBrushStyle Style = TBrushStyle::Solid;
};

struct TFont : TFontKey {
    TColor Color = 0;
};

// Drawing surface over a pixel image with the pen, brush and font state the graph stages
// set and rely on; the state carries over from one frame to the next. Every pixel write is
// clipped to the image.
class TCanvas {
public:
    TCanvas() = default;
    TCanvas(TPixelImage* image, IFontSource* fonts) : fonts_(fonts) { SetImage(image); }

    // Call again whenever the image was reallocated (resize).
    void SetImage(TPixelImage* image);
    void SetFontSource(IFontSource* fonts) { fonts_ = fonts; }
    TPixelImage* Image() const { return image_; }
    int Width() const { return width_; }
    int Height() const { return height_; }

    TPen Pen;
    TBrush Brush;
    TFont Font;
    // Text cells are filled with the brush colour before the glyphs are drawn.
    bool FillTextCells = false;

    void SetPixel(int x, int y, TColor colour) {
        if (x >= 0 && y >= 0 && x < width_ && y < height_) {
            PixelRef(x, y) = ToPixel(colour);
        }
    }
    // Unchecked; the caller has clipped.
    TPixel& PixelRef(int x, int y) { return bits_[static_cast<std::ptrdiff_t>(y) * stride_ + x]; }

    void MoveTo(int x, int y) {
        penX_ = x;
        penY_ = y;
    }
    int PenX() const { return penX_; }
    int PenY() const { return penY_; }
    // Line in the pen colour and style from the pen position, not setting the end pixel;
    // only its part inside the image is stepped, however far out its ends lie.
    void LineTo(int x, int y);
    // Outline in the pen, interior in the brush (unless clear); covers the columns
    // min(x1, x2) … max(x1, x2) − 1 and the rows likewise.
    void Rectangle(int x1, int y1, int x2, int y2);
    void FillRect(int x1, int y1, int x2, int y2, TColor colour);

    TTextSize TextExtent(std::string_view text);
    int TextWidth(std::string_view text) { return TextExtent(text).cx; }
    int TextHeight(std::string_view text) { return TextExtent(text).cy; }
    // Text in the font colour with its cell's top-left corner at (x, y).
    void TextOut(int x, int y, std::string_view text);
    // Text turned a quarter turn counter-clockwise, reading upward; (x, y) is the corner of
    // the cell at the start of the text on the side of the letters' tops.
    void TextOutRotated(int x, int y, std::string_view text);

private:
    const TFontFace& Face();

    TPixelImage* image_ = nullptr;
    TPixel* bits_ = nullptr;
    std::ptrdiff_t stride_ = 0;
    int width_ = 0;
    int height_ = 0;
    int penX_ = 0;
    int penY_ = 0;
    IFontSource* fonts_ = nullptr;
};

} // namespace brennix
