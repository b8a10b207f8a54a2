/*
 * Draws each character of the face's range in black on white with GDI and reads the dark pixels
 * back as the glyph's pixel list. One memory device context serves the whole face: the font stays
 * selected in it, while a fresh Cell per character selects its own bitmap and puts the earlier one
 * back when it goes out of scope. If the bitmap cannot be made, the glyph keeps its advance but
 * has no pixels.
 */
#include "graph/win/GdiGlyphRasteriser.h"

#include "platform/win/WideText.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <windows.h>

namespace brennix {
namespace {

// A memory device context with a top-down 32-bit DIB selected into it.
class Cell {
public:
    // The context is borrowed and must outlive the cell. When the bitmap cannot be made, bits_
    // stays null, Valid() is false and the destructor has nothing to undo.
    Cell(HDC dc, int width, int height) : dc_(dc), width_(width), height_(height) {
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height; // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        bitmap_ = ::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        bits_ = static_cast<std::uint32_t*>(bits);
        if (bitmap_ != nullptr) {
            old_ = ::SelectObject(dc, bitmap_);
        }
    }
    ~Cell() {
        // A bitmap must not be deleted while it is selected into a context, so the old one goes
        // back first.
        if (bitmap_ != nullptr) {
            ::SelectObject(dc_, old_);
            ::DeleteObject(bitmap_);
        }
    }
    Cell(const Cell&) = delete;
    Cell& operator=(const Cell&) = delete;

    bool Valid() const { return bits_ != nullptr; }
    void Clear() {
        std::fill(bits_, bits_ + static_cast<std::size_t>(width_) * height_, 0xFFFFFFu);
    }
    // Dark pixels: the glyph's, whatever colour GDI chose to leave in the unused top byte.
    bool Ink(int x, int y) const {
        // Rows of 32-bit pixels need no padding, so the width is also the stride.
        const std::uint32_t p = bits_[static_cast<std::size_t>(y) * width_ + x];
        const int grey = (((p >> 16) & 0xFF) * 11 + ((p >> 8) & 0xFF) * 16 + (p & 0xFF) * 5) / 32;
        return grey < 128;
    }

private:
    HDC dc_;
    int width_;
    int height_;
    HBITMAP bitmap_ = nullptr;
    HGDIOBJ old_ = nullptr;
    std::uint32_t* bits_ = nullptr;
};

} // namespace

TFontFace TGdiGlyphRasteriser::Rasterise(const TFontKey& key, int pixelSize) {
    TFontFace face;
    HDC dc = ::CreateCompatibleDC(nullptr);
    if (dc == nullptr) {
        return face;
    }
    // A negative height asks for the character (em) height, as a point size does.
    HFONT font = ::CreateFontW(-pixelSize, 0, 0, 0, key.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                               FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                               NONANTIALIASED_QUALITY, DEFAULT_PITCH | FF_DONTCARE,
                               Utf8ToWide(key.Name).c_str());
    const HGDIOBJ oldFont = ::SelectObject(dc, font);
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc, &metrics);
    face.Height = metrics.tmHeight;
    // Room for glyphs that reach left of their cell or past their advance.
    const int pad = std::max(4, pixelSize / 2);
    for (int i = 0; i < TFontFace::kCount; ++i) {
        const wchar_t c = static_cast<wchar_t>(TFontFace::kFirst + i);
        TFontFace::Glyph& glyph = face.Glyphs[static_cast<std::size_t>(i)];
        SIZE advance{};
        ::GetTextExtentPoint32W(dc, &c, 1, &advance);
        glyph.Advance = advance.cx;
        // At 12 pixels the pad is 6: an advance of 7 gives a bitmap 19 wide, and its column 6
        // becomes x = 0.
        const int width = glyph.Advance + 2 * pad;
        if (face.Height <= 0 || width <= 0) {
            continue;
        }
        Cell cell(dc, width, face.Height);
        if (!cell.Valid()) {
            continue;
        }
        // Pixels left at zero would count as ink, so the bitmap starts white.
        cell.Clear();
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, RGB(0, 0, 0));
        ::SetTextAlign(dc, TA_TOP | TA_LEFT | TA_NOUPDATECP);
        ::TextOutW(dc, pad, 0, &c, 1);
        ::GdiFlush();
        // The pixels are read straight from memory, which is why the flush comes first: GDI may
        // still hold drawing calls in a batch.
        for (int y = 0; y < face.Height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (cell.Ink(x, y)) {
                    glyph.Pixels.push_back(
                        {static_cast<std::int16_t>(x - pad), static_cast<std::int16_t>(y)});
                }
            }
        }
    }
    ::SelectObject(dc, oldFont);
    ::DeleteObject(font);
    ::DeleteDC(dc);
    return face;
}

} // namespace brennix
