#pragma once

#include "graph/Canvas.h"
#include "graph/ColorConvert.h"
#include "graph/FontFace.h"
#include "traffic/IfObj.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace brennix::test {

// Fills the picture with a colour no stage uses, so untouched pixels are easy to tell.
inline constexpr TColor kUntouched = 0x123456;

// A synthetic font whose every character is one pixel at its cell's top-left corner,
// advance and height fixed per size: drawing and measuring never depend on the machine.
class DotFont : public IFontSource {
public:
    // advance(size) = size / 2 + extra, height = size + 2 unless given.
    explicit DotFont(int extraAdvance = 0, int fixedHeight = 0)
        : extra_(extraAdvance), fixedHeight_(fixedHeight) {}
    const TFontFace& Face(const TFontKey& font) override {
        for (auto& [size, face] : faces_) {
            if (size == font.Size * 2 + (font.Bold ? 1 : 0)) {
                return face;
            }
        }
        TFontFace face;
        face.Height = fixedHeight_ > 0 ? fixedHeight_ : font.Size + 2;
        for (auto& glyph : face.Glyphs) {
            glyph.Advance = font.Size / 2 + extra_;
            glyph.Pixels = {{0, 0}};
        }
        faces_.emplace_back(font.Size * 2 + (font.Bold ? 1 : 0), std::move(face));
        return faces_.back().second;
    }

private:
    int extra_;
    int fixedHeight_;
    std::vector<std::pair<int, TFontFace>> faces_;
};

// A synthetic font that can be read back: every character is one pixel in the second
// column of its 4-pixel cell, on row (code mod 12) of its 12-row cell.
class CodeFont : public IFontSource {
public:
    CodeFont() {
        face_.Height = 12;
        for (int i = 0; i < TFontFace::kCount; ++i) {
            auto& glyph = face_.Glyphs[static_cast<std::size_t>(i)];
            glyph.Advance = 4;
            glyph.Pixels = {{1, static_cast<std::int16_t>((TFontFace::kFirst + i) % 12)}};
        }
    }
    const TFontFace& Face(const TFontKey&) override { return face_; }

private:
    TFontFace face_;
};

// The row codes CodeFont draws for a text.
inline std::vector<int> Codes(const std::string& text) {
    std::vector<int> codes;
    for (char c : text) {
        codes.push_back(static_cast<unsigned char>(c) % 12);
    }
    return codes;
}

struct Picture {
    TPixelImage image;
    TCanvas canvas;
    Picture(int w, int h, IFontSource* fonts = nullptr) : image(w, h) {
        image.Fill(ToPixel(kUntouched));
        canvas.SetImage(&image);
        canvas.SetFontSource(fonts);
    }
    Picture(const Picture&) = delete;
    TPixel At(int x, int y) const { return image.Pixel(x, y); }
    bool Is(int x, int y, TColor colour) const { return At(x, y) == ToPixel(colour); }
    // Number of pixels of the given colour in the whole picture.
    int Count(TColor colour) const {
        int n = 0;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                n += At(x, y) == ToPixel(colour) ? 1 : 0;
            }
        }
        return n;
    }
    // Rows of column x that hold the colour, top to bottom.
    std::vector<int> RowsOf(int x, TColor colour) const {
        std::vector<int> rows;
        for (int y = 0; y < image.Height(); ++y) {
            if (Is(x, y, colour)) {
                rows.push_back(y);
            }
        }
        return rows;
    }
    // The row codes of CodeFont text of n characters whose cell starts at (x, y).
    std::vector<int> CodesAt(int x, int y, int n, TColor colour) const {
        std::vector<int> codes;
        for (int i = 0; i < n; ++i) {
            int code = -1;
            for (int r = 0; r < 12; ++r) {
                if (y + r >= 0 && y + r < image.Height() && Is(x + 4 * i + 1, y + r, colour)) {
                    code = r;
                }
            }
            codes.push_back(code);
        }
        return codes;
    }
    std::vector<std::pair<int, int>> PixelsOf(TColor colour) const {
        std::vector<std::pair<int, int>> pixels;
        for (int y = 0; y < image.Height(); ++y) {
            for (int x = 0; x < image.Width(); ++x) {
                if (Is(x, y, colour)) {
                    pixels.emplace_back(x, y);
                }
            }
        }
        return pixels;
    }
};

inline std::vector<int> Range(int from, int to) {
    std::vector<int> rows;
    for (int r = from; r <= to; ++r) {
        rows.push_back(r);
    }
    return rows;
}

// An adapter whose ring holds the given (download, upload) samples in slots 1, 2, …, sized
// like the sampling does (ring width + 10).
inline TIfObj History(const std::vector<std::pair<std::uint64_t, std::uint64_t>>& samples,
                      int ringWidth) {
    TIfObj obj;
    obj.SArr.resize(static_cast<std::size_t>(ringWidth) + 10);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        obj.SArr[i + 1] = {samples[i].first, samples[i].second};
    }
    return obj;
}

} // namespace brennix::test
